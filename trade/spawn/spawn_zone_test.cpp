/*
 * Drives one SpawnZone in a headless world and checks its countdown, its end and its breakdown
 * list. SetUp builds a new zone and garage object for each test, and the callback handed to
 * Initialize counts into `expired`. The tests call the trigger methods directly with tagged
 * colliders, move time with Advance, then look at the remaining time, the counter and what the
 * world still finds.
 */
#include "trade/spawn/spawn_zone.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

class Zone : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    SpawnZone* zone = nullptr;
    engine::GameObject* garage = nullptr;
    int expired = 0;

    void SetUp() override {
        zone = hw->CreateObject("Zone")->AddComponent<SpawnZone>();
        zone->lifetime = 10.f;
        garage = hw->CreateObject("Garage");
        ZoneConfig cfg;
        // The enumerators stop at 3, but the enum has a fixed underlying type, so holding 7 is
        // well defined.
        cfg.type = static_cast<CarType>(7);  // a kind without a title of its own
        zone->Initialize(
            cfg, 2, nullptr, nullptr, [this] { ++expired; }, 4, {1, 0, 1}, 10.f, garage, 0.f, false);
    }
    engine::Collider& Visitor(const char* tag) {
        engine::GameObject* go = hw->CreateObject(tag);
        go->SetTag(tag);
        return *go->AddComponent<engine::BoxCollider>();
    }
};

TEST_F(Zone, ItCountsDownOnlyWhileThePlayerIsOutAndTheCarUntaken) {
    EXPECT_EQ(zone->ZoneTitle(), "Zone");
    EXPECT_EQ(zone->TimeRemaining(), 10.f) << "no time of its own: the full lifetime";
    hw->Advance(2.0);
    EXPECT_NEAR(zone->TimeRemaining(), 8.f, 0.05f);

    engine::Collider& car = Visitor("Torqa_Vehicle");
    engine::Collider& player = Visitor("Player");
    zone->OnTriggerEnter(car);  // arriving by car pauses it
    hw->Advance(2.0);
    EXPECT_NEAR(zone->TimeRemaining(), 8.f, 0.05f);
    zone->OnTriggerExit(car);  // only the player on foot leaving counts
    hw->Advance(2.0);
    EXPECT_NEAR(zone->TimeRemaining(), 8.f, 0.05f);
    // The player never entered in this test: the exit alone restarts the countdown, and 8 becomes
    // 6.
    zone->OnTriggerExit(player);
    hw->Advance(2.0);
    EXPECT_NEAR(zone->TimeRemaining(), 6.f, 0.05f);

    zone->NotifyCarTaken();
    hw->Advance(2.0);
    EXPECT_NEAR(zone->TimeRemaining(), 6.f, 0.05f) << "stopped for good";
    EXPECT_EQ(expired, 0);
}

TEST_F(Zone, AZoneWhoseCarWasTakenEndsWhenThePlayerLeavesItAndTakesItsGarage) {
    engine::Collider& player = Visitor("Player");
    zone->OnTriggerEnter(player);
    zone->NotifyCarTaken();
    zone->OnTriggerExit(player);
    // The checks wait one frame, so the objects need not vanish inside OnTriggerExit itself.
    hw->RunFrames(1);
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(hw->Find("Zone") == nullptr);
    EXPECT_TRUE(hw->Find("Garage") == nullptr);
    zone = nullptr;
}

TEST_F(Zone, TheTimeRunningOutEndsItOnce) {
    // One second more than the lifetime of 10, so an end reported again in that second would raise
    // the counter to 2.
    hw->Advance(11.0);
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(hw->Find("Zone") == nullptr);
}

TEST_F(Zone, OnlyBreakdownsWithAPartIdBecomeDetails) {
    EXPECT_TRUE(zone->GetBreakdownsAsDetails().empty());
    EXPECT_FALSE(zone->GetBreakdownsDTO().has_value());
    zone->SetBreakdownsDTO(std::vector<DetailDTO>{{"hood", EBreak::Repair, false}, {"", EBreak::Repair, true}});
    const std::vector<Detail> expected{{"hood", EBreak::Repair, false}};
    EXPECT_EQ(zone->GetBreakdownsAsDetails(), expected);
    EXPECT_EQ(zone->GetBreakdownsDTO()->size(), 2u) << "the stored list is kept as given";
}

}  // namespace
}  // namespace game
