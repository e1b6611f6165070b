/*
 * Keeps one save in memory as a JSON object and mirrors it to a file. The constructor reads the
 * file once; after that lookups are answered from _records alone, and each change edits _records
 * and then has WriteAll write out the whole object. Content that cannot be used is moved aside
 * where possible, so that the next write does not replace it. _records is an object at all times,
 * which the lookups by key depend on.
 */
#include "engine/save/save_file.hpp"

#include <system_error>
#include <utility>

#include "engine/base/log.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/reflect/json_text.hpp"
#include "engine/save/atomic_file.hpp"

namespace engine {

namespace fs = std::filesystem;

SaveFile::SaveFile(fs::path file) : _file(std::move(file)) {
    std::error_code ec;
    // A missing file is simply a new save and is not logged. symlink_status looks at the link
    // itself, so a link whose target is gone counts as present and goes on to be read.
    if (fs::symlink_status(_file, ec).type() == fs::file_type::not_found) return;

    std::optional<std::string> text = ReadFile(_file);
    std::string problem;
    if (!text) {
        problem = "unreadable";
    } else if (JsonUtility::NestsDeeperThan(*text, JsonUtility::kMaxDepth)) {
        // Writing such records back would recurse past the stack.
        problem = fmt::format("nested deeper than {} levels", JsonUtility::kMaxDepth);
    } else {
        // With exceptions off, a syntax error gives a discarded value. That is tested first, since
        // a discarded value is not an object either and would be logged with the wrong reason.
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (parsed.is_discarded()) {
            problem = "not valid JSON";
        } else if (!parsed.is_object()) {
            problem = "not a JSON object";
        } else {
            _records = std::move(parsed);
            return;
        }
    }
    // Good content has already returned, so getting here means a check failed and _records is
    // still the empty object it began as.
    std::optional<fs::path> aside = MoveFileAside(_file);
    if (aside) {
        LogError("Save file {} is damaged ({}); moved it aside to {} and started empty", _file.string(), problem,
                 aside->string());
    } else {
        LogError("Save file {} is damaged ({}) and could not be moved aside; started empty", _file.string(), problem);
    }
}

const nlohmann::ordered_json* SaveFile::Find(std::string_view key) const {
    auto it = _records.find(key);
    return it == _records.end() ? nullptr : &*it;
}

void SaveFile::Save(std::string_view key, const nlohmann::ordered_json& value) {
    // An existing key keeps its place and a new one goes to the end, so replacing a record does
    // not reorder the file.
    _records[std::string(key)] = value;
    WriteAll();
}

void SaveFile::SaveMany(nlohmann::ordered_json records) {
    if (!records.is_object()) {
        LogError("SaveFile {}: SaveMany takes an object of records, not {}", _file.string(), records.type_name());
        return;
    }
    // `records` is this function's own object, so its values can be moved out instead of copied.
    // Stored keys that it does not name are left alone.
    for (auto& [key, value] : records.items()) _records[key] = std::move(value);
    WriteAll();
}

std::optional<nlohmann::ordered_json> SaveFile::Load(std::string_view key) const {
    const nlohmann::ordered_json* value = Find(key);
    if (!value) return std::nullopt;
    return *value;
}

bool SaveFile::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void SaveFile::Delete(std::string_view key) {
    auto it = _records.find(key);
    // An absent key returns before the write, so the file is neither created nor rewritten.
    if (it == _records.end()) return;
    _records.erase(it);
    WriteAll();
}

void SaveFile::DeleteFile() {
    // Memory is cleared first, so the records are gone even if the file cannot be removed. A file
    // that does not exist is not an error for remove.
    _records = nlohmann::ordered_json::object();
    std::error_code ec;
    fs::remove(_file, ec);
    if (ec) LogError("Cannot delete save file {}: {}", _file.string(), ec.message());
}

bool SaveFile::Exists() const {
    std::error_code ec;
    return fs::is_regular_file(_file, ec);
}

// Bytes that are not UTF-8 are replaced only in the written text. _records keeps the original, so
// such a string differs once the file is read again.
void SaveFile::WriteAll() {
    // Replace rather than throw on text that is not UTF-8: a save must never
    // take the game down. Compact: indenting a large world's save more than doubled its cost.
    std::string text =
        ShortestJsonNumbers(_records.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    text += '\n';
    // _records keeps the change whatever happens here, so the next write carries it too.
    WriteFileAtomic(_file, text);
}

}  // namespace engine
