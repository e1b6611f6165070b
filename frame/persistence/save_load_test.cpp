/*
 * Drives SaveLoad through a headless world and checks the preference store, the queue with its
 * flush times, and the start-up load. Cases write through the setters, step the clock with Frame
 * or Advance, and then compare the queue, the store and LastSaveCall. A write made directly
 * through prefs puts a value in place without queueing it, which is how cases prepare an existing
 * key. The expected flush times depend on the moment of each write, so the length and order of the
 * clock steps matter.
 */
#include "frame/persistence/save_load.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

using Entries = std::vector<SaveLoad::SaveData>;

class SaveLoadTest : public ::testing::Test {
protected:
    // Must stay the first member: members initialise in declaration order, and the two references
    // below are taken from it.
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    engine::PrefStore& prefs = w.Prefs();
    // Binary-exact frames, so whole seconds land exactly.
    static constexpr double kFrame = 0.125;
};

TEST_F(SaveLoadTest, SettersSkipUnchangedValuesButAlwaysWriteEmptyText) {
    SaveLoad::SetInt("absent", 0);
    SaveLoad::SetFloat("absentF", 0.f);
    EXPECT_FALSE(prefs.HasKey("absent"));
    EXPECT_FALSE(prefs.HasKey("absentF"));
    EXPECT_TRUE(SaveLoad::SaveQue().empty());

    prefs.SetString("name", "Bob");
    SaveLoad::SetString("name", "Bob");
    EXPECT_TRUE(SaveLoad::SaveQue().empty());

    prefs.SetString("blank", "");
    // The key already holds this same empty text, yet the write is still queued, unlike the equal
    // "Bob" above.
    SaveLoad::SetString("blank", "");
    EXPECT_EQ(SaveLoad::SaveQue(), (Entries{{"blank", ""}}));
    EXPECT_EQ(prefs.TypeOf("blank"), engine::PrefType::String);
}

TEST_F(SaveLoadTest, SettersWriteTheStoreAtOnceAndQueueTheText) {
    SaveLoad::SetInt("coins", 12);
    SaveLoad::SetFloat("speed", 1.23456f);
    // The negative value tells cutting from rounding: rounding or flooring -1.2349 to three
    // decimals gives -1.235, while cutting toward zero gives -1.234.
    SaveLoad::SetFloat("drift", -1.2349f);
    SaveLoad::SetString("name", "Bob");
    EXPECT_EQ(prefs.GetInt("coins"), 12);
    // Only the queued text is shortened; the store keeps the float with all its decimals.
    EXPECT_FLOAT_EQ(prefs.GetFloat("speed"), 1.23456f);
    EXPECT_EQ(prefs.GetString("name"), "Bob");
    // Floats are queued cut toward zero to three decimals.
    EXPECT_EQ(SaveLoad::SaveQue(),
              (Entries{{"coins", "12"}, {"speed", "1.234"}, {"drift", "-1.234"}, {"name", "Bob"}}));
    EXPECT_EQ(SaveLoad::GetInt("coins", 5), 12);
    EXPECT_EQ(SaveLoad::GetInt("missing", 5), 5);
    EXPECT_EQ(SaveLoad::GetString("missing", "d"), "d");
    EXPECT_FLOAT_EQ(SaveLoad::GetFloat("missing", 2.5f), 2.5f);
}

TEST_F(SaveLoadTest, AnIntegerReplacesAnotherKindUnderItsKey) {
    // The stored text and the new integer both read as "0", so the kind of the stored value is the
    // only difference that can cause a write.
    prefs.SetString("coins", "0");
    SaveLoad::SetInt("coins", 0);
    EXPECT_EQ(prefs.TypeOf("coins"), engine::PrefType::Int);
    EXPECT_EQ(SaveLoad::SaveQue(), (Entries{{"coins", "0"}}));
}

TEST_F(SaveLoadTest, AFloatReplacesAnotherKindUnderItsKeyEvenWhenItReadsAsTheDefault) {
    // Another kind reads as the float default 0: only the stored type tells that 0 is a change.
    prefs.SetString("speedText", "fast");
    prefs.SetInt("speedInt", 7);
    SaveLoad::SetFloat("speedText", 0.f);
    SaveLoad::SetFloat("speedInt", 0.f);
    EXPECT_EQ(prefs.TypeOf("speedText"), engine::PrefType::Float);
    EXPECT_EQ(prefs.TypeOf("speedInt"), engine::PrefType::Float);
    EXPECT_EQ(SaveLoad::SaveQue(), (Entries{{"speedText", "0"}, {"speedInt", "0"}}));
}

TEST_F(SaveLoadTest, TwoWritesToOneKeyLeaveOneEntryWithTheSecondValue) {
    SaveLoad::SetInt("coins", 1);
    SaveLoad::SetString("name", "a");
    // The second write replaces the value inside the existing entry, so "coins" keeps its place
    // ahead of "name" instead of moving to the end.
    SaveLoad::SetInt("coins", 2);
    EXPECT_EQ(SaveLoad::SaveQue(), (Entries{{"coins", "2"}, {"name", "a"}}));
}

TEST_F(SaveLoadTest, FirstWriteBeforeSecondFiveWaitsTheFullDelay) {
    SaveLoad::SetInt("coins", 1);
    EXPECT_TRUE(SaveLoad::SaveIsScheduled());
    // 3.875 s is 31 frames, one short of the 4 s delay. The two frames added next bring the clock
    // to 4.125, past the flush, and LastSaveCall holds the whole second, 4.
    w.Advance(3.875, kFrame);
    EXPECT_EQ(SaveLoad::SaveQue().size(), 1u);
    w.Advance(0.25, kFrame);
    EXPECT_TRUE(SaveLoad::SaveQue().empty());
    EXPECT_FALSE(SaveLoad::SaveIsScheduled());
    EXPECT_EQ(SaveLoad::LastSaveCall(), 4);
    EXPECT_TRUE(SaveLoad::LastSaveQue().empty());
    EXPECT_EQ(prefs.GetInt("coins"), 1) << "the store keeps every value through the flush";
}

TEST_F(SaveLoadTest, FlushScheduleFollowsTheDebounce) {
    // Past second 5 with LastSaveCall still 1: flushed on the next frame.
    w.Advance(5.5, kFrame);
    SaveLoad::SetInt("a", 1);
    // One frame moves the clock from 5.5 to 5.625, and LastSaveCall keeps the whole second, 5.
    w.Frame(kFrame);
    EXPECT_TRUE(SaveLoad::SaveQue().empty());
    EXPECT_EQ(SaveLoad::LastSaveCall(), 5);

    // Within 4 s of that flush: scheduled 4 s later, and later writes join it
    // without pushing it back.
    SaveLoad::SetInt("b", 2);
    // "b" was written at 5.625, so its flush is due at 9.625. The later writes come at 7.625, the
    // check at 9.5 still finds both entries, and at 9.75 the queue is empty with LastSaveCall at
    // 9. Had the later writes restarted the delay, the flush would have waited until 11.625.
    w.Advance(2.0, kFrame);
    SaveLoad::SetInt("c", 3);
    SaveLoad::SetInt("b", 4);
    EXPECT_EQ(SaveLoad::SaveQue(), (Entries{{"b", "4"}, {"c", "3"}}));
    w.Advance(1.875, kFrame);
    EXPECT_EQ(SaveLoad::SaveQue().size(), 2u);
    w.Advance(0.25, kFrame);
    EXPECT_TRUE(SaveLoad::SaveQue().empty());
    EXPECT_EQ(SaveLoad::LastSaveCall(), 9);

    // More than 4 s after the last flush: next frame again.
    w.Advance(4.5, kFrame);
    // The clock is at 14.25 here, 5.25 s past the recorded 9, so the flush comes on the frame
    // ending at 14.375.
    SaveLoad::SetInt("d", 5);
    w.Frame(kFrame);
    EXPECT_TRUE(SaveLoad::SaveQue().empty());
    EXPECT_EQ(SaveLoad::LastSaveCall(), 14);
}

TEST_F(SaveLoadTest, DeleteAllSavesEmptiesTheStore) {
    // Created before the calls so that it is already capturing when they log.
    engine::LogCapture cap;
    SaveLoad::SetInt("coins", 3);
    SaveLoad::DeleteAllSaves();
    SaveLoad::OnStorageDeleteCompleted(true);
    EXPECT_FALSE(prefs.HasKey("coins"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "DELETING ALL SAVES"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "OnStorageDeleteCompleted, success: True"));
}

TEST_F(SaveLoadTest, ValuesWrittenInOneRunAreReadByTheNext) {
    SaveLoad::SetInt("coins", 12);
    SaveLoad::SetFloat("speed", 2.5f);
    SaveLoad::SetString("name", "Bob");
    SaveLoad::SetString("blank", "");
    // The store commits at the end of a frame, so one frame has to pass before the restart for the
    // next run to find the values.
    w.Frame(kFrame);
    hw.Restart();
    EXPECT_EQ(SaveLoad::GetInt("coins"), 12);
    EXPECT_FLOAT_EQ(SaveLoad::GetFloat("speed"), 2.5f);
    EXPECT_EQ(SaveLoad::GetString("name"), "Bob");
    // The default differs from "" on purpose: it shows that the key exists with an empty text, not
    // that it is absent.
    EXPECT_EQ(SaveLoad::GetString("blank", "default"), "");
    // A new run starts with an empty queue and its own start-up load to do.
    EXPECT_TRUE(SaveLoad::SaveQue().empty());
    EXPECT_FALSE(SaveLoad::Inited());
    // 1 is the starting value of a run, which the debounce case above also counts from.
    EXPECT_EQ(SaveLoad::LastSaveCall(), 1);
}

TEST_F(SaveLoadTest, OnlyTheFirstLoadRequestOfARunLoads) {
    // The empty name and the key without a value stay in the list and yield "", so keys and datas
    // have equal length and match by index.
    hw.AddFile("resources/GameKeys.json", R"({"Keys": ["coins", "", "name", "missing"]})");
    prefs.SetInt("coins", 12);
    prefs.SetString("name", "Bob");
    std::vector<std::string> keys, datas;
    int calls = 0;
    auto record = [&](const std::vector<std::string>& k, const std::vector<std::string>& d) {
        keys = k;
        datas = d;
        ++calls;
    };
    SaveLoad::LoadFromServer(record);
    SaveLoad::LoadFromServer(record);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SaveLoad::Inited());
    EXPECT_EQ(keys, (std::vector<std::string>{"coins", "", "name", "missing"}));
    EXPECT_EQ(datas, (std::vector<std::string>{"12", "", "Bob", ""})) << "numbers are read as their text";
}

TEST_F(SaveLoadTest, AFailedLoadIsRepeatedTwiceAtMost) {
    hw.AddFile("resources/GameKeys.json", R"({"Keys": ["coins"]})");
    // Reporting a failure by hand leaves the run uninitialised; the repeat then comes by itself as
    // the clock advances.
    SaveLoad::OnStorageGetCompleted(false, {});
    EXPECT_FALSE(SaveLoad::Inited());
    w.Advance(1.6, kFrame);
    EXPECT_EQ(SaveLoad::Retries(), 1);
    EXPECT_TRUE(SaveLoad::Inited()) << "the local load always succeeds";
    // One retry has been used, so three more requests would make four without the limit; the count
    // stops at 2.
    for (int i = 0; i < 3; ++i) SaveLoad::RepeatRequest();
    EXPECT_EQ(SaveLoad::Retries(), 2);
}

}  // namespace
}  // namespace game
