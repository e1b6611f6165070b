/*
 * Keeps typed preferences in a map that answers every read and takes every change, and carries the
 * changes to SQLite in batches. Open attaches the file, or falls back to a database in memory when
 * the file is busy, unwritable or beyond repair. Attach checks a database before writing to it,
 * loads its rows and takes over the connection last. Set and DeleteKey mark entries as pending;
 * CommitFrame writes them in one transaction and drops the marks after success, so a failed write
 * is tried again by the next call. Save adds the checkpoint that makes earlier commits durable.
 */
#include "engine/prefs/pref_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <system_error>
#include <utility>

#include "engine/base/log.hpp"
#include "engine/save/atomic_file.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// 'GPRF' in the database header tells our file from any other SQLite file.
constexpr int kApplicationId = 0x47505246;
// Attach counts a file with any other number as damaged, so raising this without a migration makes
// Open move existing stores aside.
constexpr int kSchemaVersion = 1;
// Type codes in the "type" column.
constexpr int kTypeInt = 1;
// These codes are stored in the file, so renumbering one makes existing rows unreadable or gives
// them another type.
constexpr int kTypeFloat = 2;  // the float's bit pattern as an integer, so it reads back bit-exact
constexpr int kTypeString = 3;
// Frames never wait on a lock (a busy commit is retried next frame); opening
// and saving may wait a little for another process.
constexpr int kPatientBusyMs = 1000;


// The table and both header marks are made in one transaction. An interrupted creation thus leaves
// a database that still counts as fresh, not a half-made one that Attach would reject.
std::string CreateSchemaSql() {
    return fmt::format(
        "BEGIN;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id = {};"
        "PRAGMA user_version = {};"
        "COMMIT;",
        kApplicationId, kSchemaVersion);
}

// The low byte of an extended result code is its primary code, so the mask also catches variants:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
// What SQLite says of a file it finds damaged; every other failure to open or
// write (permissions, a full or read-only disk, I/O) says nothing about the file.
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// "file:" URI of a path, read as an unchanging file.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    // The bytes are taken as unsigned because std::isalnum is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
            uri.push_back(static_cast<char>(c));
        } else {
            // A raw '?' would start the parameters and a raw '%' an escape, so other bytes are
            // written in hex: a space becomes %20.
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri + "?immutable=1";
}

// The smallest database SQLite writes is one 512-byte page with a 100-byte header.
constexpr std::uintmax_t kDatabaseHeaderBytes = 100;

// The view points into memory SQLite owns and ends with the next step, reset or finalize, so a
// caller must copy what it keeps. NULL gives an empty view.
std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    // The length is asked for after the text, so it counts the bytes of the UTF-8 form just
    // returned, embedded zeros included.
    return {text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

// Indexes count from 1, like ?1 in the SQL. A view with null data would bind NULL instead of empty
// text; the callers here pass a std::string, whose data is not null.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // The text outlives the statement step, so no copy is needed.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

// Returns the code that ended the loop, so success is SQLITE_DONE, not SQLITE_OK. After any other
// code `values` may hold just part of the table.
int PrefStore::ReadValues(sqlite3* d, const std::string& name, ValueMap& values) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(d, "SELECT key, type, value FROM prefs", -1, &s, nullptr);
    StmtPtr select(s);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key(ColumnText(s, 0));
        const int type = sqlite3_column_int(s, 1);
        // Must come before the number is read: once SQLite has converted a value, the result of
        // sqlite3_column_type is undefined.
        const int storage = sqlite3_column_type(s, 2);
        const int64_t number = sqlite3_column_int64(s, 2);
        // The value column has no declared type, so a row can hold anything. The range test keeps
        // the cast exact: 2147483648 is refused, not wrapped. The key is moved only in the
        // accepting branches, so the warning can still print it.
        if (type == kTypeInt && storage == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
            values.emplace(std::move(key), Entry{static_cast<int>(number)});
        } else if (type == kTypeFloat && storage == SQLITE_INTEGER && number >= 0 && number <= UINT32_MAX) {
            // Undoes the cast made in WritePending: 1065353216 is 0x3F800000, which reads back as
            // 1.0f.
            values.emplace(std::move(key), Entry{std::bit_cast<float>(static_cast<uint32_t>(number))});
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            values.emplace(std::move(key), Entry{std::string(ColumnText(s, 2))});
        } else {
            LogWarning("Preference store {}: ignoring key '{}' with an unreadable value", name, key);
        }
    }
    return rc;
}

// Problems SQLite itself would not call damage: a folder where the file should
// be, and a file too short to be a database, which SQLite takes for an empty one.
std::optional<PrefStore::OpenFailure> PrefStore::ShapeProblem(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // A missing file is no problem, since Attach creates it; a failed status call is left for
    // Attach to report in SQLite's terms.
    if (ec || !fs::exists(status)) return std::nullopt;
    if (fs::is_directory(status)) return OpenFailure{"a folder is in the way", false, true};
    const std::uintmax_t size = fs::file_size(file, ec);
    // An empty file passes and is later set up as fresh; sizes from 1 to 99 bytes are refused.
    if (!ec && size > 0 && size < kDatabaseHeaderBytes)
        return OpenFailure{fmt::format("{} bytes are too few for a database", size), false, true};
    return std::nullopt;
}

// With statements still open, sqlite3_close_v2 puts off the real close until they are finalized,
// where sqlite3_close would refuse.
void PrefStore::DbClose::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PrefStore::StmtFinalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->AttachMemoryFallback();
    return store;
}

// Returns a usable store on every path. A busy or unwritable file is left in place and only its
// values are read; a damaged one is moved aside and replaced.
std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& file) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);  // a failure shows when opening

    // Comes before Attach, which opens for writing and could set up a new database over a short
    // file.
    std::optional<OpenFailure> failure = ShapeProblem(file);
    if (!failure) failure = store->Attach(file, AttachMode::ReadWrite);
    if (!failure) return store;
    if (failure->inUse) {
        LogError("Preference store {} is in use ({}); preferences will not be kept this session", file.string(),
                 failure->reason);
        // A lock against writing may still allow reading, so the saved values are tried; if that
        // fails as well, the store starts empty.
        store->AttachMemoryKeepingFileValues(file);
        return store;
    }
    if (!failure->damaged) {
        // Permissions or a read-only disk: the file is fine, so it stays where it is.
        store->AttachMemoryKeepingFileValues(file);
        LogError("Preference store {} cannot be opened for writing ({}); {} this session, and nothing will be kept",
                 file.string(), failure->reason,
                 store->_values.empty() ? "playing without saved preferences" : "playing with its saved values");
        return store;
    }
    // The side files go along because SQLite finds them by name and would connect a leftover one
    // with the fresh database. A failed Attach has closed its connection by now.
    std::optional<fs::path> aside = MoveFileAside(file, {"-wal", "-shm", "-journal"});
    if (!aside) {
        LogError("Preference store {} is damaged ({}) and cannot be moved aside; preferences will not be kept this "
                 "session",
                 file.string(), failure->reason);
        store->AttachMemoryFallback();
        return store;
    }
    LogError("Preference store {} is damaged ({}); moved it aside to {} and started a fresh one", file.string(),
             failure->reason, aside->string());
    // Attach returns a failure, so a result here means that the second try went wrong too.
    if (auto again = store->Attach(file, AttachMode::ReadWrite)) {
        LogError("Cannot start a fresh preference store {} ({}); preferences will not be kept this session",
                 file.string(), again->reason);
        store->AttachMemoryFallback();
    }
    return store;
}

// If even this fails, _db stays null and CommitFrame just clears the marks; reads and changes
// still work on the map.
void PrefStore::AttachMemoryFallback() {
    if (auto failure = Attach({}, AttachMode::Memory))
        LogError("Cannot create an in-memory preference store: {}", failure->reason);
}

void PrefStore::AttachMemoryKeepingFileValues(const fs::path& file) {
    ValueMap kept;
    // An empty result is success, so Snapshot runs only after ReadOnly has failed. A failed read
    // can leave some rows in _values; `kept` does not take those.
    if (!Attach(file, AttachMode::ReadOnly) || !Attach(file, AttachMode::Snapshot)) kept = std::move(_values);
    AttachMemoryFallback();
    // Restored last, because attaching the memory database replaces _values with its empty table.
    // The entries are not marked pending, so that table does not get them; reads use the map
    // alone.
    _values = std::move(kept);
}

// Returns nullopt on success. The order is open, check, set up, load, prepare, and only then
// replace the members, so a failed ReadWrite or Memory attach leaves the store as it was.
std::optional<PrefStore::OpenFailure> PrefStore::Attach(const fs::path& file, AttachMode mode) {
    const bool inMemory = mode == AttachMode::Memory;
    const bool readOnly = mode == AttachMode::ReadOnly || mode == AttachMode::Snapshot;
    const std::string name = inMemory ? ":memory:" : file.string();
    sqlite3* raw = nullptr;
    // One thread uses the connection, so SQLite's per-call locking is waste.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    if (mode == AttachMode::Snapshot) flags |= SQLITE_OPEN_URI;
    const std::string target = mode == AttachMode::Snapshot ? ImmutableUri(file) : name;
    int rc = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
    // Owned before the result is checked: SQLite usually returns a connection even when opening
    // fails, and it must be closed and also holds the error text.
    DbPtr db(raw);
    sqlite3* d = db.get();

    // `damaged`: for failures SQLite reports, whether its code says so; for our
    // own checks (code SQLITE_OK), as the caller says.
    auto fail = [&](int code, std::string_view what, bool damaged = true) {
        OpenFailure failure;
        // A busy code sets inUse and leaves `damaged` false, so a locked file is not moved aside.
        failure.inUse = IsBusy(code);
        failure.damaged = code == SQLITE_OK ? damaged : IsDamage(code);
        failure.reason = std::string(what);
        if (code != SQLITE_OK) failure.reason += fmt::format(": {}", d ? sqlite3_errmsg(d) : sqlite3_errstr(code));
        // Closing must not fold a WAL into a file we are about to move aside.
        if (d) sqlite3_db_config(d, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return std::optional<OpenFailure>(std::move(failure));
    };
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    sqlite3_extended_result_codes(d, 1);
    sqlite3_busy_timeout(d, kPatientBusyMs);
    // For a write-protected file SQLite can fall back to a read-only connection and still report
    // success, so this has to be asked.
    if (!readOnly && sqlite3_db_readonly(d, "main") == 1) return fail(SQLITE_OK, "file is read-only", false);

    auto queryInt = [&](const char* sql, int64_t& out) {
        sqlite3_stmt* s = nullptr;
        int code = sqlite3_prepare_v2(d, sql, -1, &s, nullptr);
        StmtPtr stmt(s);
        if (code != SQLITE_OK) return code;
        code = sqlite3_step(s);
        // A query that ends without a row becomes SQLITE_ERROR, which `fail` counts as neither
        // busy nor damaged; `out` keeps its old value.
        if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_ERROR : code;
        out = sqlite3_column_int64(s, 0);
        return SQLITE_OK;
    };

    // Read-only checks first: a file we reject must be moved aside unchanged.
    int64_t objects = 0, appId = 0, version = 0;
    // Opening does not read the file's header; this query does, so a file that is no database
    // fails here with SQLITE_NOTADB.
    if ((rc = queryInt("SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) return fail(rc, "not readable");
    {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(d, "PRAGMA quick_check", -1, &s, nullptr);
        StmtPtr check(s);
        if (rc != SQLITE_OK) return fail(rc, "check failed");
        rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) return fail(rc, "check failed");
        // Problems arrive as rows, not as an error code, and a sound database gives the single row
        // "ok". The first row is therefore enough.
        if (ColumnText(s, 0) != "ok") return fail(SQLITE_OK, fmt::format("check failed: {}", ColumnText(s, 0)));
    }
    if ((rc = queryInt("PRAGMA application_id", appId)) != SQLITE_OK) return fail(rc, "not readable");
    if ((rc = queryInt("PRAGMA user_version", version)) != SQLITE_OK) return fail(rc, "not readable");
    // All three must be zero before a table is created. A database with tables but no id belongs
    // to something else and fails the next check.
    const bool fresh = objects == 0 && appId == 0 && version == 0;
    if (!fresh) {
        if (appId != kApplicationId) return fail(SQLITE_OK, "not a preference store");
        if (version != kSchemaVersion) return fail(SQLITE_OK, fmt::format("unknown schema version {}", version));
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(d, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &s, nullptr);
        StmtPtr columns(s);
        if (rc != SQLITE_OK) return fail(rc, "not readable");
        std::string names;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) names += fmt::format("{},", ColumnText(s, 0));
        if (rc != SQLITE_DONE) return fail(rc, "not readable");
        // Each name is followed by a comma, so a missing, extra, renamed or reordered column
        // changes the string. A missing table yields no rows and an empty string, which fails too.
        if (names != "key,type,value,") return fail(SQLITE_OK, "wrong schema");
    }

    if (readOnly) {
        // An empty database has no table to select from, and that is not damage.
        if (fresh) return fail(SQLITE_OK, "no preference table", false);
        _values.clear();
        // The local connection closes on return, so nothing but the loaded values remains.
        return ReadValues(d, name, _values) == SQLITE_DONE ? std::nullopt : fail(SQLITE_ERROR, "not readable", false);
    }
    if (!inMemory) {
        // WAL with synchronous=NORMAL: a commit is a plain write (safe from a
        // process crash); fsync happens only at checkpoints, i.e. in Save.
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(d, "PRAGMA journal_mode = WAL", -1, &s, nullptr);
        StmtPtr journal(s);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) return fail(rc, "cannot set up journal");
        if (ColumnText(s, 0) != "wal") {
            LogWarning("Preference store {} runs without WAL (journal mode {}); frame commits will be slower", name,
                       ColumnText(s, 0));
        }
    }
    if ((rc = sqlite3_exec(d, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc, "cannot set up syncing");
    }
    if (fresh && (rc = sqlite3_exec(d, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        // Built before the rollback, which would replace the connection's error text.
        auto failure = fail(rc, "cannot create tables");
        // sqlite3_exec stops at the first failing statement and can leave the BEGIN open;
        // autocommit is off while a transaction is.
        if (!sqlite3_get_autocommit(d)) sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }

    // Filled locally so that a failed read does not touch the store's own map.
    ValueMap values;
    if ((rc = ReadValues(d, name, values)) != SQLITE_DONE) return fail(rc, "not readable");

    auto prepare = [&](const char* sql, StmtPtr& out) {
        sqlite3_stmt* s = nullptr;
        // The flag tells SQLite that these statements are kept and reused for the life of the
        // connection.
        int code = sqlite3_prepare_v3(d, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        out.reset(s);
        return code;
    };
    // Declared after `db`, so an early return finalizes them before the connection closes.
    StmtPtr upsert, erase, eraseAll;
    if ((rc = prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", upsert)) != SQLITE_OK ||
        (rc = prepare("DELETE FROM prefs WHERE key = ?1", erase)) != SQLITE_OK ||
        (rc = prepare("DELETE FROM prefs", eraseAll)) != SQLITE_OK) {
        return fail(rc, "cannot prepare writes");
    }
    // From here on a lock gives SQLITE_BUSY at once, so a frame does not stall; Save raises the
    // limit again for its checkpoint.
    sqlite3_busy_timeout(d, 0);

    // Statements go before the connection they belong to.
    _upsert.reset();
    _delete.reset();
    _deleteAll.reset();
    _db = std::move(db);
    _upsert = std::move(upsert);
    _delete = std::move(erase);
    _deleteAll = std::move(eraseAll);
    // The empty path marks a store in memory: Save skips the checkpoint and Name prints a
    // placeholder.
    _file = inMemory ? fs::path() : file;
    // Attach runs only while a store is being opened, so _pendingEntries holds no pointers into
    // the map replaced here.
    _values = std::move(values);
    return std::nullopt;
}

PrefStore::~PrefStore() {
    Save();
    // Save has just made the last attempt, so whatever is still pending goes with the map.
    if (HasPendingWrites()) {
        LogError("Preference store {}: changes since the last successful write are lost", Name());
    }
    _upsert.reset();
    _delete.reset();
    _deleteAll.reset();
}

// A deleted entry stays in the map until its commit, so it must be reported as absent. The
// transparent hash finds a string_view without building a std::string.
const PrefStore::Value* PrefStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() || it->second.deleted ? nullptr : &it->second.value;
}

int PrefStore::GetInt(std::string_view key, int def) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(def);
}

bool PrefStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

PrefType PrefStore::TypeOf(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return PrefType::None;
    if (std::holds_alternative<int>(*v)) return PrefType::Int;
    if (std::holds_alternative<float>(*v)) return PrefType::Float;
    return PrefType::String;
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, entry] : _values) {
        if (!entry.deleted) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void PrefStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PrefStore::Set(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), Entry{std::move(value)}).first;
    } else {
        Entry& entry = it->second;
        // Equal indexes mean equal types, which std::get below relies on; int 1 over float 1.0 is
        // a change. A deleted entry skips the comparison, since setting its old value again must
        // bring the key back.
        if (!entry.deleted && entry.value.index() == value.index()) {
            // Rewriting the same value every frame must not cost a disk write.
            // Floats compare by bits so -0 and NaN payloads still get written.
            const bool same = std::visit(
                [&](const auto& old) {
                    using T = std::decay_t<decltype(old)>;
                    if constexpr (std::is_same_v<T, float>) {
                        return std::bit_cast<uint32_t>(old) == std::bit_cast<uint32_t>(std::get<float>(value));
                    } else {
                        return old == std::get<T>(value);
                    }
                },
                entry.value);
            if (same) return;
        }
        entry.value = std::move(value);
        entry.deleted = false;
    }
    MarkPending(it);
}

void PrefStore::MarkPending(ValueMap::iterator it) {
    // An entry is listed once however often it changes, and the commit writes its latest state:
    // two sets and a delete in one frame end as a single DELETE.
    if (it->second.pending) return;
    it->second.pending = true;
    _pendingEntries.push_back(&*it);
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end() || it->second.deleted) return;  // the file holds nothing the map does not
    // The entry stays as a marker because the commit needs its key to delete the row; CommitFrame
    // erases it afterwards. For a key never written, the DELETE matches no row.
    it->second.deleted = true;
    MarkPending(it);
}

void PrefStore::DeleteAll() {
    if (_values.empty()) return;
    // The pointers go before the elements they point to. Earlier pending changes are covered by
    // the flag, and keys set later in the frame are written after the table is emptied.
    _pendingEntries.clear();
    _values.clear();
    _pendingDeleteAll = true;
}

std::string PrefStore::Name() const { return _file.empty() ? std::string("(in memory)") : _file.string(); }

bool PrefStore::HasPendingWrites() const { return _pendingDeleteAll || !_pendingEntries.empty(); }

void PrefStore::CommitFrame() {
    if (!HasPendingWrites()) return;
    // A failed write returns with all marks in place, so the next call repeats the whole batch.
    // Without a connection the marks are cleared as if written.
    if (_db && !WritePending()) return;
    for (ValueMap::value_type* entry : _pendingEntries) {
        if (entry->second.deleted) {
            // Erasing one element leaves the addresses of the others valid, so the remaining
            // pointers in the list still hold.
            _values.erase(_values.find(entry->first));
        } else {
            entry->second.pending = false;
        }
    }
    _pendingEntries.clear();
    _pendingDeleteAll = false;
    _unsynced = true;
    if (!_lastWriteError.empty()) {
        LogInfo("Preference store {} is writing again", Name());
        _lastWriteError.clear();
    }
}

// All or nothing: each failure rolls the transaction back and returns false, and the pending marks
// are left to CommitFrame.
bool PrefStore::WritePending() {
    sqlite3* d = _db.get();
    std::string error;
    auto step = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        // Copied before the reset, since later calls on the connection can replace the message.
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(d);
        sqlite3_reset(stmt);
        // The bindings only borrow the key and value text, so they are dropped before those
        // strings can change.
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    auto failed = [&](std::string_view what) {
        if (error.empty()) error = sqlite3_errmsg(d);
        // After some errors, such as a full disk, SQLite may already have rolled back by itself; a
        // second ROLLBACK would then fail.
        if (!sqlite3_get_autocommit(d)) sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
        ReportWriteError(fmt::format("{} failed: {}", what, error));
        return false;
    };

    // IMMEDIATE takes the write lock up front, so another writer shows here and not halfway
    // through the batch.
    if (sqlite3_exec(d, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("starting a write");
    if (_pendingDeleteAll && !step(_deleteAll.get())) return failed("deleting all keys");
    for (const ValueMap::value_type* pending : _pendingEntries) {
        const std::string& key = pending->first;
        const Entry& entry = pending->second;
        if (entry.deleted) {
            BindText(_delete.get(), 1, key);
            if (!step(_delete.get())) return failed("deleting a key");
            continue;
        }
        sqlite3_stmt* s = _upsert.get();
        BindText(s, 1, key);
        if (const int* i = std::get_if<int>(&entry.value)) {
            sqlite3_bind_int(s, 2, kTypeInt);
            sqlite3_bind_int64(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            sqlite3_bind_int(s, 2, kTypeFloat);
            // The unsigned cast keeps the stored number in the range ReadValues accepts: -1.0f is
            // 0xBF800000 and is stored as 3212836864, not as a negative number.
            sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(*f));
        } else {
            sqlite3_bind_int(s, 2, kTypeString);
            BindText(s, 3, std::get<std::string>(entry.value));
        }
        if (!step(s)) return failed("writing a key");
    }
    // A commit that fails on a lock leaves the transaction open; `failed` rolls it back so the
    // next BEGIN can succeed.
    if (sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("committing");
    return true;
}

void PrefStore::Save() {
    CommitFrame();
    // Even when this commit failed, the frames committed before it are made durable.
    if (!_unsynced) return;
    if (_db && !_file.empty()) {
        // The checkpoint fsyncs the WAL, copies it into the main file, fsyncs
        // that and empties the WAL.
        sqlite3_busy_timeout(_db.get(), kPatientBusyMs);
        int rc = sqlite3_wal_checkpoint_v2(_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_busy_timeout(_db.get(), 0);
        if (rc != SQLITE_OK) {
            ReportWriteError(fmt::format("saving failed: {}", sqlite3_errmsg(_db.get())));
            // _unsynced stays set, so the next Save repeats the checkpoint even if nothing has
            // changed since.
            return;
        }
    }
    _unsynced = false;
}

void PrefStore::ReportWriteError(const std::string& message) {
    // A failing disk fails every frame; say it once per distinct error.
    if (message == _lastWriteError) return;
    // CommitFrame clears this text after a successful write, so the same error is logged again if
    // it returns later.
    _lastWriteError = message;
    LogError("Preference store {}: {}; keeping the values in memory and retrying", Name(), message);
}

}  // namespace engine
