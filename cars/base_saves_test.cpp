/*
 * Checks the typed preference access against a headless world: values go in through WriteData or
 * SaveLevel, and the tests look at the store, the watched-key list and the log as well as the
 * value read back.
 */
#include "cars/base_saves.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/persistence/prefs_sync.hpp"

namespace game {
namespace {

struct Unsupported {
    int x = 0;
};

class BaseSavesTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    BaseSaves& saves = BaseSaves::Instance();

    bool Watched(const char* key) {
        const auto& keys = PrefsSync::KeyList();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
};

TEST_F(BaseSavesTest, PlayerLevelStartsAtZeroAndSurvivesARestart) {
    EXPECT_EQ(saves.GetPlayerLevel(), 0);
    EXPECT_EQ(saves.GetMaxPlayerLevel(), 25);
    saves.SaveLevel(7);
    EXPECT_TRUE(Watched("Player_Level_Key"));
    EXPECT_FALSE(w.Prefs().HasPendingWrites()) << "written to disk at once";
    // After the restart the level is fetched through Instance(), not through the world reference
    // bound before it.
    hw.Restart();
    EXPECT_EQ(BaseSaves::Instance().GetPlayerLevel(), 7);
}

TEST_F(BaseSavesTest, ReadsAndWritesEachKind) {
    saves.WriteData("i", 42);
    saves.WriteData("f", 2.5f);
    saves.WriteData("s", std::string("text"));
    // A literal deduces T as a char array, which decays to char*; that is why WriteData lists
    // char* among its text kinds.
    saves.WriteData("lit", "literal");
    saves.WriteData("flag", false);
    EXPECT_EQ(saves.ReadData<int>("i"), 42);
    EXPECT_FLOAT_EQ(saves.ReadData<float>("f"), 2.5f);
    EXPECT_EQ(saves.ReadData<std::string>("s"), "text");
    EXPECT_EQ(saves.ReadData<std::string>("lit"), "literal");
    EXPECT_FALSE(saves.ReadData<bool>("flag"));
    EXPECT_EQ(w.Prefs().TypeOf("flag"), engine::PrefType::Int);
    // Written straight to the store, because WriteData turns a bool into 0 or 1 and could never
    // produce a 5.
    w.Prefs().SetInt("flag", 5);
    EXPECT_TRUE(saves.ReadData<bool>("flag")) << "any non-zero integer reads true";
    EXPECT_EQ(saves.ReadData<int>("absent"), 0);
    EXPECT_EQ(saves.ReadData<std::string>("absent"), "");
    EXPECT_FALSE(saves.ReadData<bool>("absent"));
}

TEST_F(BaseSavesTest, UnsupportedKindsAreLoggedAndTheKeyIsStillWatched) {
    engine::LogCapture cap;
    saves.WriteData("odd", Unsupported{3});
    EXPECT_TRUE(cap.ContainsError("Wrong data type: Attempted to write type"));
    EXPECT_FALSE(w.Prefs().HasKey("odd"));
    EXPECT_TRUE(Watched("odd"));
    // Nothing was stored, so the read gives a fresh Unsupported with x at 0, not the 3 passed in.
    EXPECT_EQ(saves.ReadData<Unsupported>("odd").x, 0);
    EXPECT_TRUE(cap.ContainsError("There are no Saves"));
}

}  // namespace
}  // namespace game
