// An owned car's fitting across a restart: built from its template, damaged,
// tuned and saved in one run, then rebuilt and restored in a second run on the
// same data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/cars_test_fixture.hpp"
#include "cars/catalogue/cars_data.hpp"

namespace game {
namespace {

// What must survive the restart for one part. The defaulted equality compares every field, so a
// field added here joins the check once Snapshot fills it.
struct PartState {
    std::string id;
    bool shown = false;
    bool isSet = false;
    DetailData data;
    std::string mesh;
    std::string material;
    float maxSpeed = 0.f;

    bool operator==(const PartState&) const = default;
};

// GoogleTest finds this by name and prints a failed comparison as readable text instead of raw
// bytes. `maxSpeed` is compared but not printed.
void PrintTo(const PartState& s, std::ostream* os) {
    *os << s.id << " shown=" << s.shown << " set=" << s.isSet << " break=" << static_cast<int>(s.data.BreakType)
        << " key=" << s.data.TunningDetailKey << " mesh=" << s.mesh << " material=" << s.material;
}

// Follows the order of Details(), so two cars built from the same template can be compared
// position by position. A part without stats gets a `maxSpeed` of -1.
std::vector<PartState> Snapshot(const CarSelector& car) {
    std::vector<PartState> states;
    for (DetailView* part : car.Details()) {
        states.push_back({part->GetDetailData().Detail, part->GetGameObject().ActiveSelf(), part->IsSet,
                          part->GetDetailData(), part->CurrentMesh(), part->CurrentMaterial(),
                          part->carStats ? part->carStats->MaxSpeed : -1.f});
    }
    return states;
}

class CarRestartTest : public testing::CarsTest {
protected:
    // Uses EXPECT because ASSERT macros need a function returning void; the tests check the
    // returned pointer themselves.
    CarSelector* SpawnOwned() {
        auto cars = W().GetContent().Load<CarsData>(CarsData::kResourceName);
        const CarEntry* entry = cars ? cars->Find("bmw") : nullptr;
        EXPECT_NE(entry, nullptr);
        return entry ? Spawn(entry->OwnedPrefab) : nullptr;
    }
};

TEST_F(CarRestartTest, ASavedFittingComesBackInASecondRunWithStateMeshAndMaterial) {
    // Declared outside the block because it must outlive the first run; the car pointer ends with
    // the block and cannot be used after the restart.
    std::vector<PartState> before;
    {
        CarSelector* car = SpawnOwned();
        ASSERT_NE(car, nullptr);
        const std::vector<std::string> tuning{"bmw_disk_sport_fr", "bmw_bumper_front_sport"};
        car->ApplyStartTuning(tuning);
        // Covers a broken part, a missing one and one that is both. ApplyBreakdowns only hides a
        // missing part, so the battery's Repair is not applied.
        car->ApplyBreakdowns({Detail("hood", EBreak::Repair, false), Detail("door_fl", EBreak::None, true),
                              Detail("wheel_rl", EBreak::Replacement, false), Detail("battery", EBreak::Repair, true),
                              Detail("engine_block", EBreak::Replacement, false)});
        W().RunFrames(2);
        before = Snapshot(*car);
        car->SaveDetails("owned-bmw-1");
    }
    ASSERT_EQ(before.size(), 23u);
    const auto at = [&](const char* id) {
        for (const PartState& s : before) {
            if (s.id == id) return s;
        }
        return PartState{};
    };
    // Without these checks, tuning and breakdowns that did nothing would still give two equal
    // snapshots.
    EXPECT_EQ(at("wheel_fr").mesh, "Sphere");
    EXPECT_EQ(at("wheel_fr").material, "tuning_disk_gold");
    EXPECT_EQ(at("hood").material, "part_crash");
    EXPECT_FALSE(at("door_fl").shown);

    hw.Restart();
    CarSelector* car = SpawnOwned();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->FindDetail("wheel_fr")->CurrentMesh(), "Cylinder") << "a fresh car shows its stock parts";
    car->LoadDetails_OwnedCar("owned-bmw-1");
    W().RunFrames(2);
    const std::vector<PartState> after = Snapshot(*car);
    // Stops here on a different count, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
}

}  // namespace
}  // namespace game
