/*
 * Runs the file functions against a real temporary folder and checks both their results and what
 * is left on disk. Crashes are not simulated; their traces, such as a leftover temporary file, are
 * planted before the call. WriteFileAtomic also prepares the input for the read and move tests, so
 * a fault in it can make those fail too.
 */
#include "engine/save/atomic_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/log.hpp"
#include "engine/save/test_temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Returns bare names, so expectations do not depend on the temporary folder's path, and sorts them
// because directory iteration has no fixed order.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFileTest, ReplacesContentAndLeavesNoTempFile) {
    testing::TestTempDir dir;
    fs::path file = dir / "sub" / "world.json";  // missing parent folder is created
    ASSERT_TRUE(WriteFileAtomic(file, "first, longer content"));
    // Shorter than the first content, so any bytes left over from it would show up in the
    // comparison.
    ASSERT_TRUE(WriteFileAtomic(file, "second"));
    EXPECT_EQ(ReadFile(file), "second");
    EXPECT_EQ(FilesIn(dir / "sub"), std::vector<fs::path>{"world.json"});
}

TEST(AtomicFileTest, LeftoverTempFileFromACrashDoesNotMatter) {
    testing::TestTempDir dir;
    fs::path file = dir / "world.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old"));
    // The planted text is longer than "new", so it would leave a tail if the temporary file were
    // not truncated on opening.
    ASSERT_TRUE(WriteFileAtomic(dir / "world.json.tmp", "half-written garbage that is longer than new"));
    ASSERT_TRUE(WriteFileAtomic(file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_FALSE(fs::exists(dir / "world.json.tmp"));
}

TEST(AtomicFileTest, FailedWriteKeepsOldContentAndLogs) {
    testing::TestTempDir dir;
    fs::path file = dir / "world.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old"));
    // Something in the way of the temp file makes the write fail even as root.
    fs::create_directory(dir / "world.json.tmp");
    LogCapture cap;
    // Opening a folder for writing fails, so the function returns before the rename and the old
    // file is never touched.
    EXPECT_FALSE(WriteFileAtomic(file, "new"));
    EXPECT_TRUE(cap.ContainsError("world.json"));
    EXPECT_EQ(ReadFile(file), "old");
}

TEST(AtomicFileTest, BinaryContentRoundTrips) {
    testing::TestTempDir dir;
    // The explicit length of 6 is needed because the text holds a zero byte, where the constructor
    // would otherwise stop.
    std::string content("a\0b\xff\n\r", 6);
    content += std::string(200000, 'x');  // more than one read chunk
    ASSERT_TRUE(WriteFileAtomic(dir / "blob", content));
    // 200006 bytes against a 65536-byte buffer need at least four reads, so this also covers
    // joining the chunks.
    EXPECT_EQ(ReadFile(dir / "blob"), content);
    ASSERT_TRUE(WriteFileAtomic(dir / "empty", ""));
    // An empty file must give an empty string, distinct from the nullopt of a missing one.
    EXPECT_EQ(ReadFile(dir / "empty"), "");
}

TEST(AtomicFileTest, ReadFileOfMissingOrFolderIsNullopt) {
    testing::TestTempDir dir;
    EXPECT_EQ(ReadFile(dir / "missing"), std::nullopt);
    EXPECT_EQ(ReadFile(dir.Path()), std::nullopt);
}

TEST(AtomicFileTest, MoveFileAsideKeepsBytesAndCompanionsAndNeverReusesAName) {
    testing::TestTempDir dir;
    fs::path file = dir / "prefs.db";
    ASSERT_TRUE(WriteFileAtomic(file, "garbage 1"));
    ASSERT_TRUE(WriteFileAtomic(dir / "prefs.db-wal", "wal 1"));
    // There is no "-shm" file here, which must not count as a failure.
    auto first = MoveFileAside(file, {"-wal", "-shm"});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent_path(), dir.Path());
    EXPECT_TRUE(first->filename().string().starts_with("prefs.db.damaged-")) << *first;
    EXPECT_EQ(ReadFile(*first), "garbage 1");
    // The companion is found by adding its suffix to the returned name, which is how the pair
    // stays matched.
    fs::path firstWal = *first;
    firstWal += "-wal";
    EXPECT_EQ(ReadFile(firstWal), "wal 1");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir / "prefs.db-wal"));

    // A second damage within the same second gets its own name.
    ASSERT_TRUE(WriteFileAtomic(file, "garbage 2"));
    auto second = MoveFileAside(file, {"-wal"});
    ASSERT_TRUE(second);
    // Holds whether or not the clock moves on between the calls: the second name differs by its
    // "-2" or by its timestamp.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(ReadFile(*first), "garbage 1");
    EXPECT_EQ(ReadFile(*second), "garbage 2");
}

TEST(AtomicFileTest, MoveFileAsideOfMissingFileFails) {
    testing::TestTempDir dir;
    LogCapture cap;
    // With no file to move, the rename reports an error, which is logged and turned into nullopt.
    EXPECT_EQ(MoveFileAside(dir / "missing"), std::nullopt);
    EXPECT_TRUE(cap.ContainsError("missing"));
}

}  // namespace
}  // namespace engine
