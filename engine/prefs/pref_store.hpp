#pragma once
// The game's preference store: typed values by key, read and written in
// memory and written to an SQLite file at the end of each frame. See README.md
// for what survives a crash.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefType { None, Int, Float, String };

class PrefStore {
public:
    /// Never null. Creates missing folders. A damaged file (not a database, a
    /// file too short to be one, another schema, a failed check, a folder in
    /// the way) is moved aside to "<file>.damaged-<time>" with its -wal/-shm,
    /// the error is logged and a fresh store starts. A store that cannot be
    /// opened or written (permissions, a read-only disk) is left where it is:
    /// its values are read when they can be, the store lives in memory for
    /// this session, and the error says that nothing will be kept.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<PrefStore> OpenInMemory();
    /// Saves.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// `def` when the key is absent or holds another type.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    /// Replace the value and its type; visible to Get at once.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    PrefType TypeOf(std::string_view key) const;
    /// Sorted by bytes.
    std::vector<std::string> Keys() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes everything changed since the last commit in one transaction,
    /// without waiting for the disk; nothing happens when nothing changed.
    /// Call once at the end of each frame. A failed write is logged and the
    /// changes are kept for the next commit.
    void CommitFrame();
    /// Commits and then waits until everything is on disk (fsync).
    void Save();
    bool HasPendingWrites() const;

private:
    struct DbClose {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using DbPtr = std::unique_ptr<sqlite3, DbClose>;
    using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        bool deleted = false;  // a delete not yet committed; erased once it is
        bool pending = false;  // listed in _pendingEntries
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    /// Why a file could not be used. Only `damaged` is reason to move it aside:
    /// `inUse` means another process holds it, and neither means it could not
    /// be opened or written (permissions, a read-only disk).
    struct OpenFailure {
        std::string reason;
        bool inUse = false;
        bool damaged = false;
    };
    /// Snapshot: read-only, taking the file as it is without its -wal/-shm
    /// (a read-only folder where SQLite could not make them).
    enum class AttachMode { ReadWrite, ReadOnly, Snapshot, Memory };

    PrefStore() = default;
    /// ReadOnly and Snapshot only load the file's values (no connection is kept).
    std::optional<OpenFailure> Attach(const std::filesystem::path& file, AttachMode mode);
    static std::optional<OpenFailure> ShapeProblem(const std::filesystem::path& file);
    /// Every readable row of the prefs table; SQLITE_DONE when all were read.
    static int ReadValues(sqlite3* db, const std::string& name, ValueMap& values);
    /// Runs in memory with the values the file holds, when it can be read.
    void AttachMemoryKeepingFileValues(const std::filesystem::path& file);
    void AttachMemoryFallback();
    void Set(std::string_view key, Value value);
    void MarkPending(ValueMap::iterator it);
    const Value* Find(std::string_view key) const;
    bool WritePending();
    void ReportWriteError(const std::string& message);
    std::string Name() const;

    DbPtr _db;
    StmtPtr _upsert, _delete, _deleteAll;
    std::filesystem::path _file;  // empty when in memory only
    ValueMap _values;
    /// Entries changed since the last commit. Elements of an unordered_map
    /// keep their address through rehashing, and a pending entry is only
    /// erased by a successful commit or DeleteAll, which both clear this list.
    std::vector<ValueMap::value_type*> _pendingEntries;
    /// Clear the table before writing _pendingEntries.
    bool _pendingDeleteAll = false;
    /// Commits since the last Save that may still be only in the OS cache.
    bool _unsynced = false;
    std::string _lastWriteError;
};

}  // namespace engine
