#pragma once
// One save game on disk: a JSON object of named records (the world save uses
// "StaticItems", "DynamicItems" and "PlayerVehicleID"), members kept in their
// written order. Every change rewrites the whole file atomically, so a crash
// leaves the previous save readable.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SaveFile {
public:
    /// Reads the file now. A file that is not a JSON object is moved aside
    /// (see MoveFileAside, error logged) and the save starts empty.
    explicit SaveFile(std::filesystem::path file);

    /// Stores the record and rewrites the file; on a failed write (logged) the
    /// record is still kept here and goes out with the next write.
    void Save(std::string_view key, const nlohmann::ordered_json& value);
    /// Stores every member of the object `records` and rewrites the file once
    /// (several records of one save cost one write). A non-object is logged and ignored.
    void SaveMany(nlohmann::ordered_json records);
    std::optional<nlohmann::ordered_json> Load(std::string_view key) const;
    /// The stored record without a copy; null when absent. Valid until the next change.
    const nlohmann::ordered_json* Peek(std::string_view key) const { return Find(key); }
    /// The record converted to T, or `def` when absent or not convertible.
    template <class T>
    T Load(std::string_view key, T def) const;
    bool HasKey(std::string_view key) const;
    /// Removes the record and rewrites the file (nothing happens when absent).
    void Delete(std::string_view key);
    /// Removes the file from disk and forgets every record.
    void DeleteFile();
    /// True when the file is on disk.
    bool Exists() const;
    const std::filesystem::path& File() const { return _file; }

private:
    void WriteAll();
    const nlohmann::ordered_json* Find(std::string_view key) const;

    std::filesystem::path _file;
    nlohmann::ordered_json _records = nlohmann::ordered_json::object();
};

template <class T>
T SaveFile::Load(std::string_view key, T def) const {
    const nlohmann::ordered_json* value = Find(key);
    if (!value) return def;
    try {
        return value->get<T>();
    } catch (const nlohmann::ordered_json::exception&) {
        return def;
    }
}

}  // namespace engine
