/*
 * Checks the stash through the preference store itself, so the tests pin the stored keys and text
 * as well as the results of the calls. They cover writing, taking, replacing and the handover from
 * the tuning scene, including slots that repeat a key, counts of 0 or less and text that is not a
 * record. Most set up a record, make one or more calls and compare the whole slot list, so a
 * changed order or a stray slot fails too.
 */
#include "cars/inventory/details_stash.hpp"

#include <gtest/gtest.h>

#include "cars/inventory/view_inventory.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty in-memory store and
// no keys carry over.
class DetailsStashTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    engine::PrefStore& Prefs() { return hw.GetWorld().Prefs(); }

    // Writes the record directly, without a sender, which allows states an upsert would not
    // create, such as repeated keys or negative counts.
    void Store(const std::string& key, const std::vector<SlotData>& slots) {
        Prefs().SetString(key, engine::JsonUtility::ToJson(InventoryData{slots}));
    }
    // An absent or unreadable stash reads as an empty list here; tests that must tell them apart
    // look at the raw store.
    std::vector<SlotData> Slots(const std::string& car) { return DetailsStash::Read(car).value_or(InventoryData{}).slots; }

    // The object's name matters, because the refusal message quotes it.
    ViewInventory* Grid(bool repairStrip, bool warehouse = false) {
        engine::GameObject* object = hw->CreateObject(repairStrip ? "Strip" : "Crafting");
        auto* grid = object->AddComponent<ViewInventory>();
        grid->isRepairStrip = repairStrip;
        grid->isWarehouse = warehouse;
        return grid;
    }
};

// The exact text is compared, so renaming or reordering the fields of SlotData breaks this test,
// as it would break reading of stored records. No pending writes shows that the upsert saved.
TEST_F(DetailsStashTest, TheStashIsOneJsonRecordPerCarModelWithItsSender) {
    DetailsStash::UpsertForCar("Tahoe", "hood", 1, "Repair", "repair");
    EXPECT_EQ(Prefs().GetString("details::Tahoe"), R"({"slots":[{"key":"hood","count":1,"obj":"Repair"}]})");
    EXPECT_EQ(Prefs().GetString("details_sender::Tahoe"), "repair");
    EXPECT_FALSE(Prefs().HasPendingWrites()) << "saved at once";
    EXPECT_FALSE(Prefs().HasKey("details::BMW"));
}

// The counts add up as 1 + 2 + 1 = 4. The second call fills the empty obj with "Repair" and the
// third cannot replace it, while "Door" gets its own slot. The sender is that of the last call.
TEST_F(DetailsStashTest, UpsertingAKeyAgainAddsToItsFirstSlotAndFillsOnlyAnEmptyObj) {
    DetailsStash::UpsertForCar("BMW", "door", 1, "", "repair");
    DetailsStash::UpsertForCar("BMW", "door", 2, "Repair", "tuning");
    DetailsStash::UpsertForCar("BMW", "door", 1, "None", "tuning");
    DetailsStash::UpsertForCar("BMW", "Door", 1, "", "tuning");
    EXPECT_EQ(Slots("BMW"), (std::vector<SlotData>{{"door", 4, "Repair"}, {"Door", 1, ""}})) << "keys match exactly";
    EXPECT_EQ(DetailsStash::Sender("BMW"), "tuning");
}

// The first wheel slot goes from 1 to 3 and the second stays at 5: an upsert does not merge
// repeated slots or touch empty cells.
TEST_F(DetailsStashTest, AnUpsertAfterTheFirstSlotOfItsKeyGoesToThatSlotNotTheLaterOnes) {
    Store("details::Waz", {{"", 0, ""}, {"wheel", 1, ""}, {"wheel", 5, ""}});
    DetailsStash::UpsertForCar("Waz", "wheel", 2, "", "repair");
    EXPECT_EQ(Slots("Waz"), (std::vector<SlotData>{{"", 0, ""}, {"wheel", 3, ""}, {"wheel", 5, ""}}));
}

// Each call fails one guard: empty car, empty key, zero count, negative count. No keys at all
// means the sender was not written either.
TEST_F(DetailsStashTest, UpsertsThatCarryNothingChangeNothing) {
    DetailsStash::UpsertForCar("", "hood", 1, "", "repair");
    DetailsStash::UpsertForCar("Volga", "", 1, "", "repair");
    DetailsStash::UpsertForCar("Volga", "hood", 0, "", "repair");
    DetailsStash::UpsertForCar("Volga", "hood", -3, "", "repair");
    EXPECT_TRUE(Prefs().Keys().empty());
}

TEST_F(DetailsStashTest, AnUnreadableStashIsStartedAfreshByAnUpsert) {
    Prefs().SetString("details::Uaz", "not json");
    DetailsStash::UpsertForCar("Uaz", "seat", 2, "", "tuning");
    EXPECT_EQ(Slots("Uaz"), (std::vector<SlotData>{{"seat", 2, ""}}));
}

// Each case takes units of "a" and compares the slots left, in order.
TEST_F(DetailsStashTest, DecrementsTakeFromTheSlotsOfTheKeyInOrder) {
    struct Case {
        const char* name;
        std::vector<SlotData> before;
        int take;
        std::vector<SlotData> after;
    };
    // In the third case the slot of -2 gives 0, so the next drops from 4 to 3. If the negative
    // count were taken as it is, the amount left would grow from 1 to 3 and that slot would end at
    // 1. In the second case 9 are asked for and the 3 held are taken.
    const std::vector<Case> cases = {
        {"the first slot empties and the rest comes from the second", {{"a", 1, ""}, {"x", 2, ""}, {"a", 5, ""}}, 3,
         {{"x", 2, ""}, {"a", 3, ""}}},
        {"more than held takes what there is", {{"a", 1, ""}, {"a", 2, ""}, {"b", 1, ""}}, 9, {{"b", 1, ""}}},
        {"a slot holding nothing goes and gives nothing back", {{"a", -2, ""}, {"a", 4, ""}}, 1, {{"a", 3, ""}}},
        {"other keys and empty cells stay", {{"", 0, ""}, {"A", 2, ""}}, 1, {{"", 0, ""}, {"A", 2, ""}}},
    };
    for (const Case& c : cases) {
        Store("details::Gazel", c.before);
        Prefs().SetString("details_sender::Gazel", "tuning");
        DetailsStash::DecrementForCar("Gazel", "a", c.take);
        EXPECT_EQ(Slots("Gazel"), c.after) << c.name;
        EXPECT_EQ(DetailsStash::Sender("Gazel"), "tuning") << c.name << ": the sender is kept";
    }
}

// The broken text must survive unchanged, in contrast to an upsert, which starts a new record over
// it.
TEST_F(DetailsStashTest, DecrementsOfAnAbsentOrUnreadableStashChangeNothing) {
    DetailsStash::DecrementForCar("Tahoe", "a", 1);
    EXPECT_FALSE(Prefs().HasKey("details::Tahoe"));
    Prefs().SetString("details::Tahoe", "{broken");
    DetailsStash::DecrementForCar("Tahoe", "a", 1);
    EXPECT_EQ(Prefs().GetString("details::Tahoe"), "{broken");
}

// The two refused grids differ: one lacks the strip flag, the other has it but is also a
// warehouse. The tuning record from the setup must keep its slots and sender after both.
TEST_F(DetailsStashTest, OnlyTheRepairStripReplacesTheStash) {
    const std::vector<SlotData> strip = {{"hood", 1, "Repair"}, {"", 0, ""}, {"hood", 1, "None"}};
    DetailsStash::UpsertForCar("BMW", "door", 1, "", "tuning");
    ViewInventory* crafting = Grid(false);
    ViewInventory* warehouse = Grid(true, true);
    engine::LogCapture log;
    EXPECT_FALSE(DetailsStash::ReplaceFromRepairStrip(*crafting, "BMW", {{"item_key", 3, ""}}));
    EXPECT_FALSE(DetailsStash::ReplaceFromRepairStrip(*warehouse, "BMW", {}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Crafting' is not the repair strip"));
    EXPECT_EQ(Slots("BMW"), (std::vector<SlotData>{{"door", 1, ""}}));
    EXPECT_EQ(DetailsStash::Sender("BMW"), "tuning");

    // The two hood slots stay separate with their own damage, since a replacement stores the cells
    // as given and sums nothing.
    EXPECT_TRUE(DetailsStash::ReplaceFromRepairStrip(*Grid(true), "BMW", strip));
    EXPECT_EQ(Slots("BMW"), strip) << "one slot per cell, empty cells included";
    EXPECT_EQ(DetailsStash::Sender("BMW"), "repair");
}

// The door is gone afterwards, so the snapshot replaces the slots and is not added to them.
TEST_F(DetailsStashTest, TheTuningSnapshotReplacesTheStashWithSenderTuning) {
    DetailsStash::UpsertForCar("Mercedes", "door", 1, "", "repair");
    DetailsStash::ReplaceFromTuning("Mercedes", {{"bumper", 2, ""}});
    EXPECT_EQ(Slots("Mercedes"), (std::vector<SlotData>{{"bumper", 2, ""}}));
    EXPECT_EQ(DetailsStash::Sender("Mercedes"), "tuning");
}

TEST_F(DetailsStashTest, TheRepairStripTakesOverOnlyAStashTheTuningSceneWrote) {
    struct Case {
        const char* sender;  // null: no sender key
        bool taken;
    };
    const std::vector<Case> cases = {{"tuning", true}, {"TUNING", true}, {"Tuning", true},
                                     {"repair", false}, {"tuning ", false}, {nullptr, false}};
    for (const Case& c : cases) {
        // Without this wipe the case with no sender would find the one stored by the case before
        // it.
        Prefs().DeleteAll();
        Store("details::Tahoe", {{"hood", 1, ""}});
        if (c.sender) Prefs().SetString("details_sender::Tahoe", c.sender);
        EXPECT_EQ(DetailsStash::ReadTuningStash("Tahoe").has_value(), c.taken) << (c.sender ? c.sender : "none");
    }
}

// The car's own sender says "repair", yet the stash is taken, because falling back to the shared
// record also switches to the shared sender.
TEST_F(DetailsStashTest, WithoutItsOwnStashACarFallsBackToTheOlderSharedKeys) {
    Store("details", {{"hood", 2, ""}});
    Prefs().SetString("details_sender", "Tuning");
    Prefs().SetString("details_sender::Tahoe", "repair");  // no stash of its own: its sender alone does not count
    const auto stash = DetailsStash::ReadTuningStash("Tahoe");
    ASSERT_TRUE(stash.has_value());
    EXPECT_EQ(stash->stashKey, "details");
    EXPECT_EQ(stash->senderKey, "details_sender");
    EXPECT_EQ(stash->wanted, (std::vector<std::pair<std::string, int>>{{"hood", 2}}));
    DetailsStash::FinishTakeover(*stash);
    EXPECT_FALSE(Prefs().HasKey("details"));
    EXPECT_FALSE(Prefs().HasKey("details_sender"));
    EXPECT_TRUE(Prefs().HasKey("details_sender::Tahoe")) << "only the keys taken over are deleted";
}

// The shared record would qualify, but the car's own record hides it even when its own sender
// rules out a takeover. Once that sender is "tuning", the own key is the one reported.
TEST_F(DetailsStashTest, ACarsOwnStashWinsOverTheOlderKeys) {
    Store("details", {{"old", 1, ""}});
    Prefs().SetString("details_sender", "tuning");
    Store("details::Tahoe", {{"new", 1, ""}});
    Prefs().SetString("details_sender::Tahoe", "repair");
    EXPECT_FALSE(DetailsStash::ReadTuningStash("Tahoe").has_value()) << "its own stash came from the repair scene";
    Prefs().DeleteKey("details");
    Prefs().DeleteKey("details_sender");
    Prefs().SetString("details_sender::Tahoe", "tuning");
    const auto stash = DetailsStash::ReadTuningStash("Tahoe");
    ASSERT_TRUE(stash.has_value());
    EXPECT_EQ(stash->stashKey, "details::Tahoe");
}

// The sender passes, so it is the parsing that yields none, and the read leaves the text in place.
TEST_F(DetailsStashTest, AnUnreadableTuningStashIsLeftAlone) {
    Prefs().SetString("details::Tahoe", "oops");
    Prefs().SetString("details_sender::Tahoe", "tuning");
    EXPECT_FALSE(DetailsStash::ReadTuningStash("Tahoe").has_value());
    EXPECT_EQ(Prefs().GetString("details::Tahoe"), "oops");
}

// The two door slots sum to 3, while the empty cell and the hood with count 0 are left out of the
// wanted list. The key test changes only the log labels; wheel is counted like door.
TEST_F(DetailsStashTest, TheMergeMakesTheStripHoldExactlyTheStashsParts) {
    Store("details::BMW", {{"door", 1, "Repair"}, {"", 0, ""}, {"door", 2, ""}, {"hood", 0, ""}, {"wheel", 1, ""}});
    Prefs().SetString("details_sender::BMW", "tuning");
    engine::LogCapture log;
    const auto stash = DetailsStash::ReadTuningStash("BMW", [](std::string_view key) { return key == "wheel"; });
    ASSERT_TRUE(stash.has_value());
    EXPECT_EQ(stash->wanted, (std::vector<std::pair<std::string, int>>{{"door", 3}, {"wheel", 1}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Merge T→R] sender=tuning carId=BMW json={"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[MERGE CHECK] key=wheel → TUNING"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[MERGE CHECK] key=door → BASE"));

    // Hood is not wanted, so both go; wheel drops from 4 to 1, and door needs 2 more to reach 3.
    const auto plan = DetailsStash::PlanMerge(*stash, {{"door", 1}, {"hood", 2}, {"wheel", 4}});
    EXPECT_EQ(plan.remove, (std::vector<std::pair<std::string, int>>{{"hood", 2}, {"wheel", 3}}));
    EXPECT_EQ(plan.add, (std::vector<std::pair<std::string, int>>{{"door", 2}}));
}

// The key holds the model name and nothing about the single car, so two upserts for "Tahoe" meet
// in one slot of 2.
TEST_F(DetailsStashTest, TwoCarsOfOneModelShareAStashAndOtherModelsKeepTheirs) {
    DetailsStash::UpsertForCar("Tahoe", "hood", 1, "", "repair");
    DetailsStash::UpsertForCar("Tahoe", "hood", 1, "", "repair");
    DetailsStash::UpsertForCar("BMW", "hood", 1, "", "repair");
    EXPECT_EQ(Slots("Tahoe"), (std::vector<SlotData>{{"hood", 2, ""}}));
    EXPECT_EQ(Slots("BMW"), (std::vector<SlotData>{{"hood", 1, ""}}));
}

}  // namespace
}  // namespace game
