/*
 * Checks the watched key list, the order in which value types are tried and the pacing of the
 * updater. Each test gets its own headless world, and so starts from the initial keys with nothing
 * pending. The results are read from PendingToSend, because the watcher does not write values to
 * the store.
 */
#include "frame/persistence/prefs_sync.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/persistence/prefs_sync_updater.hpp"

namespace game {
namespace {

class PrefsSyncTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
};

TEST_F(PrefsSyncTest, StartsWithTheTwentySevenWatchedKeys) {
    const auto& keys = PrefsSync::KeyList();
    // The count includes the repeated "ElapsedDaySeconds", so there are 26 distinct keys.
    ASSERT_EQ(keys.size(), 27u);
    EXPECT_EQ(keys.front(), "coins");
    EXPECT_EQ(keys.back(), "warehouse_slots");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "ElapsedDaySeconds"), 2);
}

TEST_F(PrefsSyncTest, SaveDataWatchesOnceAndNeverWritesTheStore) {
    PrefsSync::SaveData("NewKey", "1");
    PrefsSync::SaveData("NewKey", "2");
    EXPECT_EQ(std::count(PrefsSync::KeyList().begin(), PrefsSync::KeyList().end(), "NewKey"), 1);
    EXPECT_EQ(PrefsSync::KeyList().back(), "NewKey");
    EXPECT_EQ(PrefsSync::PendingToSend().at("NewKey"), "2");
    EXPECT_FALSE(w.Prefs().HasKey("NewKey"));
}

TEST_F(PrefsSyncTest, ReadsIntegersFloatsThenText) {
    w.Prefs().SetInt("coins", 7);
    w.Prefs().SetFloat("levels", 0.5f);
    // An integer zero fails the integer and float tests, and its text read gives the default "".
    w.Prefs().SetInt("CurrentDay", 0);
    w.Prefs().SetString("IsDayRunning", "yes");
    for (const char* key : {"coins", "levels", "CurrentDay", "IsDayRunning", "absent"}) PrefsSync::CheckAndSyncKey(key);
    const auto& pending = PrefsSync::PendingToSend();
    EXPECT_EQ(pending.at("coins"), "7");
    EXPECT_EQ(pending.at("levels"), "0.5");
    EXPECT_EQ(pending.at("CurrentDay"), "") << "a zero reads as the stored text";
    EXPECT_EQ(pending.at("IsDayRunning"), "yes");
    EXPECT_EQ(pending.at("absent"), "");
}

TEST_F(PrefsSyncTest, DeleteKeyLogsAndDeletes) {
    w.Prefs().SetInt("doomed", 1);
    engine::LogCapture cap;
    PrefsSync::DeleteKey("doomed");
    // A key that was never stored is logged all the same, and deleting it does no harm.
    PrefsSync::DeleteKey("never");
    EXPECT_FALSE(w.Prefs().HasKey("doomed"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "DELETING KEY: never"));
}

TEST_F(PrefsSyncTest, UpdaterReadsOneKeyPerFrameThenFlushesOnce) {
    w.Prefs().SetInt("coins", 5);
    w.Prefs().SetInt("levels", 6);
    w.CreateObject("sync")->AddComponent<PrefsSyncUpdater>();
    w.Frame(0.1);
    EXPECT_TRUE(PrefsSync::DataLoadRequested());
    EXPECT_EQ(PrefsSync::PendingToSend().count("coins"), 1u);
    // The second key has a value but must wait for the next frame.
    EXPECT_EQ(PrefsSync::PendingToSend().count("levels"), 0u) << "one key per frame";
    w.Frame(0.1);
    EXPECT_EQ(PrefsSync::PendingToSend().at("levels"), "6");
    EXPECT_FALSE(PrefsSync::FlushInProgress());
    // Two keys are done, and the other 25 take one frame each. The flush follows the last key in
    // the same step, so 26 frames leave one to spare.
    w.RunFrames(26, 0.1);
    EXPECT_TRUE(PrefsSync::FlushInProgress());
    EXPECT_EQ(PrefsSync::PendingToSend().at("coins"), "5") << "with no remote copy the values stay pending";
}

}  // namespace
}  // namespace game
