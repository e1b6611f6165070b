/*
 * Exercises PrefStore mostly against real files in a temporary folder: typed reads, frame
 * batching, persistence across reopens, failed commits and files that cannot be used. A test
 * changes one store, then usually opens a second on the same path, since only that shows what
 * reached the file rather than what is held in memory. Raw SQLite connections stand in for other
 * programs that lock the file or leave foreign tables in it. LogCapture checks that trouble is
 * reported and that healthy opens stay quiet. The permission cases run in a forked child, because
 * root is not bound by file modes.
 */
#include "engine/prefs/pref_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/base/log.hpp"
#include "engine/save/atomic_file.hpp"
#include "engine/save/test_temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
protected:
    // Each call gives an independent store on the same path, so several may be open at once. A
    // store used as a temporary closes at the end of its statement.
    std::unique_ptr<PrefStore> OpenFile() { return PrefStore::Open(_file); }

    /// Moved-aside stores, without the -wal/-shm files that go with them.
    std::vector<fs::path> DamagedFiles() const {
        // The parent folder has to exist by now, as directory_iterator throws on a missing one.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_file.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        // Directory order is unspecified, so sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Must stay declared before `_file`, whose initialiser uses it; members are initialised in
    // declaration order.
    testing::TestTempDir _dir;
    fs::path _file = _dir / "profile" / "prefs.db";  // the folder does not exist yet
};

// ASSERT_EQ needs a function returning void, and on failure it leaves only this helper. The caller
// carries on with the failure recorded.
void ExecOrFail(sqlite3* db, const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

TEST_F(PrefStoreTest, TypingRules) {
    // One key with what each getter must return for it. A getter of another type than the stored
    // one yields the caller's default, so an int 7 read as a float gives -2.5f, with no
    // conversion.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
        PrefType type;
    };
    // Defaults below are -1, -2.5f and "def".
    const Case cases[] = {
        {"absent", -1, -2.5f, "def", PrefType::None},
        {"int", 7, -2.5f, "def", PrefType::Int},
        {"float", -1, 1.5f, "def", PrefType::Float},
        {"text", -1, -2.5f, "hello", PrefType::String},
        {"empty text", -1, -2.5f, "", PrefType::String},
        {"int holding zero", 0, -2.5f, "def", PrefType::Int},
        {"retyped", -1, -2.5f, "now text", PrefType::String},
        {"deleted", -1, -2.5f, "def", PrefType::None},
    };
    // Makes no commit, so the in-memory and file modes read pending values. "retyped" and
    // "deleted" check that the last change to a key replaces both its value and its type.
    auto fill = [](PrefStore& store) {
        store.SetInt("int", 7);
        store.SetFloat("float", 1.5f);
        store.SetString("text", "hello");
        store.SetString("empty text", "");
        store.SetInt("int holding zero", 0);
        store.SetInt("retyped", 3);
        store.SetString("retyped", "now text");
        store.SetInt("deleted", 1);
        store.DeleteKey("deleted");
    };
    enum class Mode { InMemory, File, Reopened };
    for (Mode mode : {Mode::InMemory, Mode::File, Mode::Reopened}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::unique_ptr<PrefStore> store = mode == Mode::InMemory ? PrefStore::OpenInMemory() : OpenFile();
        // The file modes share one path and the fixture lives through the whole loop, so Reopened
        // would otherwise start with the keys File left behind.
        store->DeleteAll();
        fill(*store);
        if (mode == Mode::Reopened) {
            // The old store has to go first, because its destructor is what writes the filled
            // values. Assigning OpenFile() directly would open the new store while those were
            // still pending in the old one.
            store.reset();
            store = OpenFile();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(store->GetFloat(c.key, -2.5f), c.asFloat);
            EXPECT_EQ(store->GetString(c.key, "def"), c.asString);
            EXPECT_EQ(store->TypeOf(c.key), c.type);
            // Presence follows the type, not the value: an empty text and an int of zero both
            // count as existing keys.
            EXPECT_EQ(store->HasKey(c.key), c.type != PrefType::None);
        }
        // Without a default argument a missing key reads as zero or as empty text.
        EXPECT_EQ(store->GetInt("absent"), 0);
        EXPECT_EQ(store->GetFloat("absent"), 0.f);
        EXPECT_EQ(store->GetString("absent"), "");
    }
}

TEST_F(PrefStoreTest, GetSeesASetAtOnceAndTheFileGetsItAtCommitFrame) {
    auto store = OpenFile();
    store->SetInt("volume", 80);
    EXPECT_EQ(store->GetInt("volume"), 80);
    EXPECT_TRUE(store->HasPendingWrites());
    // A second reader of the file sees only committed frames.
    EXPECT_FALSE(OpenFile()->HasKey("volume"));

    store->CommitFrame();
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(OpenFile()->GetInt("volume"), 80);

    // A delete is batched like a set: this store forgets the key at once, while the file keeps it
    // until the next commit.
    store->DeleteKey("volume");
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_TRUE(OpenFile()->HasKey("volume"));
    store->CommitFrame();
    EXPECT_FALSE(OpenFile()->HasKey("volume"));
}

TEST_F(PrefStoreTest, FramesWithoutChangesWriteNothing) {
    auto store = OpenFile();
    store->SetInt("volume", 80);
    store->SetFloat("fov", 75.f);
    store->CommitFrame();
    // The cast makes a copy, so `_file` itself is not changed, and += appends without a path
    // separator. Commits are appended to the write-ahead log, so its size shows whether the idle
    // frames below wrote anything.
    const fs::path wal = fs::path(_file) += "-wal";
    const auto walSize = fs::file_size(wal);

    store->SetInt("volume", 80);  // the same value, as a settings screen does every frame
    store->SetFloat("fov", 75.f);
    // Deleting a key that was never there changes nothing and must not make the frame dirty.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasPendingWrites());
    for (int frame = 0; frame < 10; ++frame) store->CommitFrame();
    EXPECT_EQ(fs::file_size(wal), walSize);

    // Counter-check: a value that really differs does become pending, so the quiet frames above
    // are not just a flag that never gets set.
    store->SetFloat("fov", -75.f);
    EXPECT_TRUE(store->HasPendingWrites());
}

TEST_F(PrefStoreTest, DeletesPersistInFrameOrder) {
    {
        auto store = OpenFile();
        for (const char* key : {"a", "b", "c", "d"}) store->SetInt(key, 1);
        store->Save();
        // "b" is already in the file after the Save, so this delete has to remove a stored row and
        // not merely cancel a pending set.
        store->DeleteKey("b");
        store->CommitFrame();
    }
    EXPECT_EQ(OpenFile()->Keys(), (std::vector<std::string>{"a", "c", "d"}));
    {
        // DeleteAll then a set in the same frame keeps the set.
        auto store = OpenFile();
        store->DeleteAll();
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("after", 2);
        store->CommitFrame();
    }
    EXPECT_EQ(OpenFile()->Keys(), std::vector<std::string>{"after"});
    {
        // A set then DeleteAll in the same frame leaves nothing.
        auto store = OpenFile();
        store->SetInt("before", 3);
        store->DeleteAll();
        store->CommitFrame();
    }
    EXPECT_TRUE(OpenFile()->Keys().empty());

    // Within one frame the last change to a key is what gets written.
    auto store = OpenFile();
    // Both keys are committed first, so the next frame works on stored rows. "kept" goes 1,
    // deleted, 2 and must end as 2; "gone" must vanish; "fleeting" is set and deleted within the
    // frame and must never show up.
    store->SetInt("kept", 1);
    store->SetInt("gone", 1);
    store->CommitFrame();
    store->DeleteKey("kept");
    store->SetInt("kept", 2);
    store->DeleteKey("gone");
    store->SetInt("fleeting", 3);
    store->DeleteKey("fleeting");
    store->CommitFrame();
    // `store` is still open here, so what this reads was put there by CommitFrame and not by the
    // destructor.
    auto reopened = OpenFile();
    EXPECT_EQ(reopened->Keys(), std::vector<std::string>{"kept"});
    EXPECT_EQ(reopened->GetInt("kept"), 2);
}

TEST_F(PrefStoreTest, AnyTextIsAKeyOrValue) {
    // Quotes, SQL fragments, wildcards and placeholders must be stored as plain data. "A" and "a"
    // must stay two keys, so matching is case-sensitive, and bytes that are not valid UTF-8 must
    // come back unchanged.
    const std::string texts[] = {
        "",
        "'",
        "\"",
        "%",
        "_",
        "%s%d%n",
        "?1",
        ":name",
        "@x $y",
        "a'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs WHERE ('1'='1",
        "A",
        "a",
        "with space",
        "tab\there",
        "new\nline",
        "Schlüssel",
        "ключ",
        "車🚗",
        "\xff\xfe not utf-8",
        std::string(2000, 'k'),
    };
    {
        auto store = OpenFile();
        for (const std::string& text : texts) store->SetString(text, "value of " + text);
        // The explicit length keeps all three bytes; built from the literal alone, the string
        // would end at the nul and hold just "a".
        store->SetString("with nul", std::string("a\0b", 3));
        store->Save();
    }
    auto store = OpenFile();
    std::vector<std::string> expected(std::begin(texts), std::end(texts));
    expected.push_back("with nul");
    // std::string compares bytes as unsigned, so "A" sorts before "a" and the key starting with
    // 0xff comes last. Keys() has to return this same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store->Keys(), expected);
    for (const std::string& text : texts) EXPECT_EQ(store->GetString(text), "value of " + text) << text;
    EXPECT_EQ(store->GetString("with nul"), std::string("a\0b", 3));
}

TEST_F(PrefStoreTest, FloatsReadBackBitExact) {
    // Kept as bit patterns because float comparison cannot check them: a NaN never equals itself,
    // and -0.0f equals 0.0f.
    const uint32_t patterns[] = {
        std::bit_cast<uint32_t>(0.1f),
        std::bit_cast<uint32_t>(-0.0f),
        std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()),
        std::bit_cast<uint32_t>(std::numeric_limits<float>::max()),
        std::bit_cast<uint32_t>(-std::numeric_limits<float>::infinity()),
        0x7fc12345u,  // quiet NaN with a payload
        0xffc00001u,  // negative NaN
        0xffffffffu,
    };
    {
        auto store = OpenFile();
        // The key is the pattern in decimal, so each value gets a key of its own and the read loop
        // can rebuild it.
        for (uint32_t bits : patterns) store->SetFloat(std::to_string(bits), std::bit_cast<float>(bits));
        store->SetFloat("zero", 0.0f);
        store->Save();
        // Left pending for the destructor to write. A change check using == would take this for
        // the stored 0.0f and drop it, so the store has to compare bits.
        store->SetFloat("zero", -0.0f);  // equal as floats, different bits
    }
    auto store = OpenFile();
    for (uint32_t bits : patterns) {
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(std::to_string(bits))), bits) << std::hex << bits;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("zero")), std::bit_cast<uint32_t>(-0.0f));
    // A float key read as an int gives the default, here 9.
    EXPECT_EQ(store->GetInt(std::to_string(patterns[0]), 9), 9);
}

TEST_F(PrefStoreTest, SaveFoldsEverythingIntoTheMainFileAndDestructionSaves) {
    const fs::path copy = _dir / "copy.db";
    {
        auto store = OpenFile();
        for (int i = 0; i < 500; ++i) store->SetInt("key " + std::to_string(i), i);
        store->CommitFrame();
        store->SetString("last", "saved");
        store->Save();
        EXPECT_FALSE(store->HasPendingWrites());
        // The main file alone, without its WAL, holds everything saved.
        fs::copy_file(_file, copy);
        // Set after the copy was taken and never committed, so only the destructor can bring it to
        // the file. The copy was made with the store still open, so closing it cannot be what
        // filled the main file.
        store->SetString("unsaved", "kept by the destructor");
    }
    {
        auto fromCopy = PrefStore::Open(copy);
        // 500 numbered keys plus "last".
        EXPECT_EQ(fromCopy->Keys().size(), 501u);
        EXPECT_EQ(fromCopy->GetInt("key 499"), 499);
        EXPECT_EQ(fromCopy->GetString("last"), "saved");
    }
    LogCapture cap;
    auto store = OpenFile();
    EXPECT_EQ(store->GetString("unsaved"), "kept by the destructor");
    // The 501 keys in the copy plus "unsaved".
    EXPECT_EQ(store->Keys().size(), 502u);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
}

TEST_F(PrefStoreTest, FailedCommitIsLoggedOnceKeepsValuesAndIsRetried) {
    auto store = OpenFile();
    store->SetInt("a", 1);
    store->CommitFrame();

    // Another connection holding the write lock makes our commits fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write
    // and leave our commits free to succeed.
    ExecOrFail(other, "BEGIN IMMEDIATE");
    LogCapture cap;
    store->SetInt("a", 2);
    store->SetString("b", "x");
    // Two commits fail in a row but only one error may be logged, or a lasting lock would fill the
    // log with a line per frame.
    store->CommitFrame();
    store->CommitFrame();
    EXPECT_TRUE(cap.ContainsError(_file.string()));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(store->GetInt("a"), 2);

    // Releases the lock. No value is set again afterwards, so the next commit can only succeed by
    // writing the changes it kept from the failed ones.
    ExecOrFail(other, "ROLLBACK");
    sqlite3_close(other);
    store->CommitFrame();
    EXPECT_FALSE(store->HasPendingWrites());
    auto reopened = OpenFile();
    EXPECT_EQ(reopened->GetInt("a"), 2);
    EXPECT_EQ(reopened->GetString("b"), "x");
}

// Each way a file can be unusable; `make` puts it at the path.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
};

// Plain text where a database header belongs, followed by 500 bytes stepping by 37. As 37 is odd,
// the low byte runs through all 256 values before it repeats.
void MakeGarbage(const fs::path& file) {
    std::string bytes = "definitely not a database ";
    for (int i = 0; i < 500; ++i) bytes += static_cast<char>(i * 37);
    ASSERT_TRUE(WriteFileAtomic(file, bytes));
}

// A healthy SQLite database with somebody else's table. It opens without error, so the store has
// to look at the content to refuse it.
void MakeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ExecOrFail(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);");
    sqlite3_close(db);
}

// Has a table called prefs but was not created by PrefStore, so a matching table name must not be
// enough to adopt a file.
void MakeOurTableWithoutOurMark(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ExecOrFail(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value)");
    sqlite3_close(db);
}

void MakeCorruptStore(const fs::path& file) {
    {
        auto store = PrefStore::Open(file);
        // 300 values of 100 bytes come to some 30,000 bytes, well past the three pages required
        // below. Leaving the block closes the store, so the bytes are read from a finished file.
        for (int i = 0; i < 300; ++i) store->SetString("key " + std::to_string(i), std::string(100, 'v'));
    }
    auto bytes = ReadFile(file);
    ASSERT_TRUE(bytes);
    // Guarantees that bytes 4096 to 8191, overwritten next, lie inside the file. The first page
    // stays intact, so the header still looks like a database and the damage only shows further
    // in.
    ASSERT_GT(bytes->size(), 3u * 4096u);
    // Scribble over the table's root page.
    for (size_t i = 4096; i < 2 * 4096; ++i) (*bytes)[i] = static_cast<char>(0xa5 ^ i);
    ASSERT_TRUE(WriteFileAtomic(file, *bytes));
}

// The marker lets the test see that the folder was moved with its contents and not emptied or
// replaced.
void MakeFolder(const fs::path& file) {
    fs::create_directories(file);
    ASSERT_TRUE(WriteFileAtomic(file / "marker", "inside"));
}

TEST_F(PrefStoreTest, UnusableFileIsMovedAsideUnchangedAndAFreshStoreStarts) {
    const DamageCase cases[] = {
        {"garbage bytes", MakeGarbage},
        {"another program's database", MakeForeignDatabase},
        {"table without our mark", MakeOurTableWithoutOurMark},
        {"corrupt page", MakeCorruptStore},
        {"folder in the way", MakeFolder},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case, including its moved-aside file, so that exactly one damaged
        // file can be expected each time.
        fs::remove_all(_file.parent_path());
        fs::create_directories(_file.parent_path());
        c.make(_file);
        const bool isFolder = fs::is_directory(_file);
        // Taken before the store opens, since opening moves whatever is at the path. A folder has
        // no bytes to compare and is checked through its marker.
        const std::optional<std::string> original = isFolder ? std::nullopt : ReadFile(_file);
        {
            LogCapture cap;
            auto store = OpenFile();
            auto damaged = DamagedFiles();
            ASSERT_EQ(damaged.size(), 1u);
            EXPECT_TRUE(damaged[0].filename().string().starts_with("prefs.db.damaged-"));
            if (isFolder) {
                EXPECT_EQ(ReadFile(damaged[0] / "marker"), "inside");
            } else {
                EXPECT_EQ(ReadFile(damaged[0]), original);
            }
            // The log has to name both the original path and the new one, so that a user can find
            // the old data.
            EXPECT_TRUE(cap.ContainsError(_file.string()));
            EXPECT_TRUE(cap.ContainsError(damaged[0].string()));
            EXPECT_TRUE(store->Keys().empty());
            store->SetInt("works", 1);
            store->Save();
        }
        // A second open must find the replacement healthy: the value is there, nothing is logged
        // and no further file is moved aside.
        LogCapture cap;
        EXPECT_EQ(OpenFile()->GetInt("works"), 1);
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
        EXPECT_EQ(DamagedFiles().size(), 1u);
    }
}

TEST_F(PrefStoreTest, EmptyFileIsAFreshStoreNotDamage) {
    fs::create_directories(_file.parent_path());
    // SQLite treats a zero-length file as an empty database, so there is nothing here worth
    // keeping aside.
    ASSERT_TRUE(WriteFileAtomic(_file, ""));
    LogCapture cap;
    auto store = OpenFile();
    store->SetInt("a", 1);
    store->Save();
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(PrefStoreTest, AFileTooShortToBeADatabaseIsDamageNotAFreshStore) {
    fs::create_directories(_file.parent_path());
    // One byte is not empty: it is somebody's content, so it must be preserved and reported even
    // though it is far shorter than a database header.
    ASSERT_TRUE(WriteFileAtomic(_file, "x"));
    LogCapture cap;
    auto store = OpenFile();
    ASSERT_EQ(DamagedFiles().size(), 1u);
    EXPECT_EQ(ReadFile(DamagedFiles()[0]), "x");
    EXPECT_TRUE(cap.ContainsError("damaged"));
    store->SetInt("works", 1);
    store->Save();
    EXPECT_EQ(OpenFile()->GetInt("works"), 1);
}

// Runs `check` in a child process without root's right to read and write
// anything (as the player's own account would be); returns its exit status.
int RunWithoutRoot(const std::function<int()>& check) {
    // The child leaves through _exit, which skips destructors and exit handlers; otherwise it
    // would run the parent's test clean-up a second time.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Status 100 means the rights could not be dropped.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 200 stands for a child that did not exit normally, such as one ended by a signal; it is
    // distinct from 100 and from the check's own 0 to 4.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(PrefStoreTest, AStoreThatCannotBeOpenedOrWrittenIsReportedAndLeftWhereItIs) {
    struct Case {
        const char* name;
        fs::perms file;    // none: no file
        fs::perms folder;
        bool valuesRead;
    };
    const fs::perms none = fs::perms::none;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms openFolder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;
    // Drops the only write bit, so the folder can be listed and entered but no file can be created
    // in it, not even SQLite's side files.
    const fs::perms closedFolder = openFolder & ~fs::perms::owner_write;
    const Case cases[] = {
        {"read-only file", readOnly, openFolder, true},
        {"read-only folder", readOnly | fs::perms::owner_write, closedFolder, true},
        {"unreadable file", none, openFolder, false},
        {"no file in a read-only folder", none, closedFolder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_file.parent_path());
        // Decided by the name because `file` cannot tell: the unreadable case also carries none,
        // there as the actual mode of an existing file.
        const bool hasFile = std::string_view(c.name) != "no file in a read-only folder";
        if (hasFile) {
            auto store = OpenFile();
            store->SetString("name", "Ada");
            store->Save();
        } else {
            fs::create_directories(_file.parent_path());
        }
        const std::optional<std::string> before = hasFile ? ReadFile(_file) : std::nullopt;
        if (hasFile) fs::permissions(_file, c.file);
        fs::permissions(_file.parent_path(), c.folder);
        // The child must not own the files (as root owns them here), so it runs as nobody.
        const int status = RunWithoutRoot([&] {
            // Gtest failures recorded in the child would not reach the parent, so each broken
            // expectation is returned as its own exit status.
            LogCapture cap;
            auto store = OpenFile();
            if (store->GetString("name") != (c.valuesRead ? "Ada" : "")) return 1;
            if (!cap.ContainsError(_file.string()) || !cap.ContainsError("nothing will be kept")) return 2;
            if (cap.ContainsError("damaged")) return 3;
            store->SetInt("this session", 1);  // works in memory
            store->Save();
            return store->GetInt("this session") == 1 ? 0 : 4;
        });
        // Write access has to be back before the next round's remove_all and the final clean-up,
        // which could not delete the file otherwise when the tests run as an ordinary user.
        fs::permissions(_file.parent_path(), openFolder);
        EXPECT_EQ(status, 0) << "1: values, 2: the error, 3: called damage, 4: the session store";
        EXPECT_TRUE(DamagedFiles().empty());
        if (hasFile) {
            // Makes the file readable again to show that the refused session changed no byte, and
            // that the same file opens normally once the rights are back.
            fs::permissions(_file, readOnly | fs::perms::owner_write);
            EXPECT_EQ(ReadFile(_file), before);
            EXPECT_EQ(OpenFile()->GetString("name"), "Ada");
        }
    }
}

}  // namespace
}  // namespace engine
