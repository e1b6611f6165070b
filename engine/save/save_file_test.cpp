/*
 * Checks that records reach the disk and come back, that typed loads fall back to a default, and
 * that damaged files are kept. Most tests write with one SaveFile and read with a second on the
 * same path, because the first answers from memory and would hide a failed write. LogCapture
 * collects the lines that the error checks look at, and each test has its own temp folder.
 */
#include "engine/save/save_file.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/save/atomic_file.hpp"
#include "engine/save/test_temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Recognises files moved aside by ".damaged-" in their name and looks only at `dir` itself, not at
// folders below it. The order of the result is unspecified, so a caller should check the count
// before using an index.
std::vector<fs::path> DamagedFilesIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
    }
    return found;
}

TEST(SaveFileTest, RecordsSurviveANewInstance) {
    testing::TestTempDir dir;
    // The test does not make the "saves" folder, so the first Save also has to work when the
    // parent folder is missing.
    fs::path file = dir / "saves" / "world.json";
    // In a braced list, pairs that start with a string form an object, so each inner group is one
    // item with an id and a name. The umlaut and the quotes test encoding and escaping.
    json items = json::array({{{"id", 7}, {"name", "spark plug"}}, {{"id", 8}, {"name", "Kühler \"V8\""}}});
    {
        SaveFile save(file);
        EXPECT_FALSE(save.Exists());
        save.Save("StaticItems", items);
        save.Save("PlayerVehicleID", 42);
        save.Save("DynamicItems", json::array());
        // The record has already been written once, so its absence after reopening proves that
        // Delete rewrites the file.
        save.Delete("DynamicItems");
        save.Save("PlayerVehicleID", 43);  // replaces
        EXPECT_TRUE(save.Exists());
    }
    SaveFile reopened(file);
    EXPECT_EQ(reopened.Load("StaticItems"), items);
    EXPECT_EQ(reopened.Load("PlayerVehicleID"), json(43));
    EXPECT_FALSE(reopened.HasKey("DynamicItems"));
    EXPECT_EQ(reopened.Load("DynamicItems"), std::nullopt);
}

TEST(SaveFileTest, SaveManyStoresEveryRecordAndKeepsTheOthers) {
    testing::TestTempDir dir;
    fs::path file = dir / "world.json";
    {
        SaveFile save(file);
        save.Save("Kept", 1);
        save.SaveMany({{"StaticItems", json::array({1, 2})}, {"PlayerVehicleID", "car-1"}});
        // The capture starts after the valid calls, so the error found in it comes from the array
        // passed next.
        LogCapture log;
        save.SaveMany(json::array());
        EXPECT_TRUE(log.ContainsError("SaveMany takes an object"));
        ASSERT_NE(save.Peek("StaticItems"), nullptr);
        EXPECT_EQ(*save.Peek("StaticItems"), json::array({1, 2}));
        EXPECT_EQ(save.Peek("Absent"), nullptr);
    }
    SaveFile reopened(file);
    EXPECT_EQ(reopened.Load("Kept"), json(1));
    EXPECT_EQ(reopened.Load("PlayerVehicleID"), json("car-1"));
}

TEST(SaveFileTest, TypedLoadFallsBackToTheDefault) {
    testing::TestTempDir dir;
    SaveFile save(dir / "world.json");
    save.Save("PlayerVehicleID", 12);
    save.Save("Name", "garage one");
    EXPECT_EQ(save.Load<int>("PlayerVehicleID", -1), 12);
    EXPECT_EQ(save.Load<std::string>("Name", "none"), "garage one");
    // Text does not convert to int; the library throws a type error, which Load turns into the
    // default.
    EXPECT_EQ(save.Load<int>("Name", -1), -1);               // wrong type
    EXPECT_EQ(save.Load<std::string>("Missing", "none"), "none");  // absent
}

TEST(SaveFileTest, DeleteFileRemovesItFromDiskAndMemory) {
    testing::TestTempDir dir;
    fs::path file = dir / "world.json";
    SaveFile save(file);
    save.Save("PlayerVehicleID", 1);
    save.DeleteFile();
    EXPECT_FALSE(save.Exists());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(save.HasKey("PlayerVehicleID"));
    // A new instance starts from the disk, so this shows that the record is gone there and not
    // only from the memory of `save`.
    EXPECT_FALSE(SaveFile(file).HasKey("PlayerVehicleID"));
}

TEST(SaveFileTest, DamagedFileIsMovedAsideWithItsBytesAndTheSaveStartsEmpty) {
    // Well-formed but nested so deep that writing it back would overflow the stack.
    const std::string deep = "{\"StaticItems\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // A cut-off object, a top-level array, bytes that are not JSON, an empty file and the deep
    // nesting. The empty file exists, so it counts as damaged, unlike a missing one.
    const std::string cases[] = {"{\"StaticItems\": [1, 2", "[1, 2, 3]", "\x01\x02 not json", "", deep};
    for (const std::string& bytes : cases) {
        // The deep case is over 200,000 characters long, so only the start of each text labels a
        // failure.
        SCOPED_TRACE(bytes.substr(0, 40));
        testing::TestTempDir dir;
        fs::path file = dir / "world.json";
        ASSERT_TRUE(WriteFileAtomic(file, bytes));
        LogCapture cap;
        SaveFile save(file);
        auto damaged = DamagedFilesIn(dir.Path());
        // Stops the test here if the count is wrong, because damaged[0] is used below.
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(ReadFile(damaged[0]), bytes);
        EXPECT_TRUE(cap.ContainsError(file.string()));
        EXPECT_TRUE(cap.ContainsError(damaged[0].string()));
        EXPECT_FALSE(save.HasKey("StaticItems"));

        // The original path is free again, so saving works as usual; the last check shows that
        // this write left the moved file untouched.
        save.Save("PlayerVehicleID", 5);
        EXPECT_EQ(SaveFile(file).Load<int>("PlayerVehicleID", 0), 5);
        EXPECT_EQ(ReadFile(damaged[0]), bytes);
    }
}

TEST(SaveFileTest, TextThatIsNotUtf8IsSavedWithoutThrowing) {
    testing::TestTempDir dir;
    fs::path file = dir / "world.json";
    SaveFile save(file);
    save.Save("Name", std::string("bad \xff byte"));
    // The bad record is still in memory and is written again with this one. Reading back 3 proves
    // that the whole file is valid JSON.
    save.Save("PlayerVehicleID", 3);
    EXPECT_EQ(SaveFile(file).Load<int>("PlayerVehicleID", 0), 3);
}

}  // namespace
}  // namespace engine
