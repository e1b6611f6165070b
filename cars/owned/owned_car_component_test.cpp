/*
 * Checks the owned car's resale price, how a saved fitting clears breakdowns, the save on
 * destruction and restore on start, and the stat sum. A car is built by Make, its part records are
 * edited through Part, and then the component is either called directly or left to a frame in
 * which Start or OnDestroy runs. Fittings pass from one car to another only through the id they
 * are saved under, so that id has to be in place before the frame or call that uses it.
 */
#include "cars/owned/owned_car_component.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/cars_test_fixture.hpp"
#include "driving/vehicle/test_car.hpp"
#include "driving/vehicle/torqa_damage.hpp"
#include "engine/base/log.hpp"
#include "frame/persistence/unique_id.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {
namespace {

class OwnedCar : public testing::CarsTest {
protected:
    // A car model of `count` parts named p0, p1, ... with the owned-car state beside it.
    OwnedCarComponent* Make(const std::string& name, int count, bool loadOnStart = false) {
        std::vector<testing::PartSpec> parts;
        // The 1.5 comes back as each part's MaxSpeed in the stat test, which needs a fraction to
        // see the cut toward zero.
        for (int i = 0; i < count; ++i) parts.push_back({"p" + std::to_string(i), -1, true, 1.5f});
        CarSelector* car = SpawnParts(name, parts);
        if (!car) return nullptr;
        auto* owned = car->GetGameObject().AddComponent<OwnedCarComponent>();
        // Start has not run yet: it waits for the first frame, so flags and the id can still be
        // set after Make returns.
        owned->DontLoadOnStart = !loadOnStart;
        return owned;
    }
    // Callers use the result unchecked, so i must be below the count given to Make.
    static DetailView* Part(OwnedCarComponent* owned, int i) {
        return owned->GetGameObject().GetComponent<CarSelector>()->FindDetail("p" + std::to_string(i));
    }
};

TEST_F(OwnedCar, ThePriceCountsTwoBrokenPartsInAndEveryTuningPartOnTop) {
    struct Case {
        const char* what;
        int parts, broken, missing, tuned;
        // Tuned parts are taken from the broken ones first.
        int price, finalPrice;
    };
    // With the default prices, two broken parts cancel the penalty term: 1000 + (2 - 2) x 50 =
    // 1000, while none broken gives 1100. Thirty broken give 1000 + (2 - 30) x 50 = -400, returned
    // as 0. One part both broken and tuned gives 1000 + 50 + 100 = 1150.
    const Case cases[] = {
        {"nothing broken", 4, 0, 0, 0, 1100, 1100},
        {"two broken", 4, 2, 0, 0, 1000, 1000},
        {"three broken", 4, 3, 0, 0, 950, 950},
        {"thirty broken", 30, 30, 0, 0, 0, -400},
        {"a missing part counts as broken", 4, 0, 1, 0, 1050, 1050},
        {"three tuning parts", 4, 0, 0, 3, 1400, 1400},
        {"broken and tuned counts once each way", 4, 1, 0, 1, 1150, 1150},
    };
    int n = 0;
    for (const Case& c : cases) {
        OwnedCarComponent* owned = Make("price" + std::to_string(n++), c.parts);
        ASSERT_NE(owned, nullptr) << c.what;
        for (int i = 0; i < c.broken; ++i) Part(owned, i)->GetDetailData().BreakType = EBreak::Repair;
        // Missing parts start after the broken ones, so no part is both and each adds one to the
        // count.
        for (int i = c.broken; i < c.broken + c.missing; ++i) Part(owned, i)->GetDetailData().missing = true;
        for (int i = 0; i < c.tuned; ++i)
            Part(owned, i)->GetDetailData().TunningDetailKey = "tuned_" + std::to_string(i);
        // The row with thirty parts is the one that proves this: its last part is broken, and
        // skipping it would give -350 instead of -400.
        if (c.parts > 0) Part(owned, c.parts - 1)->GetGameObject().SetActive(false);  // inactive views count too
        EXPECT_EQ(owned->CalculateCurrentPrice(), c.price) << c.what;
        EXPECT_EQ(owned->finalPrice, c.finalPrice) << c.what;
    }
}

TEST_F(OwnedCar, ThePriceValuesSetByTheCodeThatMadeTheCarAreUsed) {
    OwnedCarComponent* owned = Make("prices", 3);
    ASSERT_NE(owned, nullptr);
    owned->SetBasePrice(5000);
    owned->penaltyPerBroken = 200;
    owned->bonusPerTuning = 10;
    // Replacement damage counts as broken just as Repair does, so the penalty term is (2 - 1) x
    // 200.
    Part(owned, 0)->GetDetailData().BreakType = EBreak::Replacement;
    Part(owned, 1)->GetDetailData().TunningDetailKey = "x";
    engine::LogCapture log;
    EXPECT_EQ(owned->CalculateCurrentPrice(), 5000 + 200 + 10);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Break dv.DetailData = p0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CalculateCurrentPrice finalPrice - 5210"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CalculateCurrentPrice - 1"));
}

TEST_F(OwnedCar, ASlotFittedWithATuningPartLosesItsBreakdowns) {
    OwnedCarComponent* owned = Make("reconcile", 3);
    ASSERT_NE(owned, nullptr);
    // No frame runs in this test, so Start never fills the id; it must equal the key given to
    // SaveDetails below.
    owned->UniqueId = "car-1";
    Part(owned, 0)->GetDetailData().TunningDetailKey = "tuned_hood";
    Part(owned, 2)->GetDetailData().TunningDetailKey = "tuned_but_off";
    Part(owned, 2)->IsSet = false;  // a tuning part that is not on the car protects nothing
    // The save must follow the edits above, because the reconcile step works from the stored
    // fitting under UniqueId.
    owned->GetGameObject().GetComponent<CarSelector>()->SaveDetails("car-1");
    // p0 is listed twice, once damaged and once missing; both entries go, which makes the 2 in the
    // log line. p1 stays because it has no tuning key.
    owned->Breakdowns = {{"p0", EBreak::Repair, false},
                         {"p1", EBreak::Replacement, false},
                         {"p0", EBreak::None, true},
                         {"p2", EBreak::Repair, false}};
    engine::LogCapture log;
    owned->ReconcileBreakdownsWithSavedTuning();
    const std::vector<Detail> left{{"p1", EBreak::Replacement, false}, {"p2", EBreak::Repair, false}};
    EXPECT_EQ(owned->Breakdowns, left);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Reconcile] Removed 2 breakdown(s). Tuned slots: p0"));

    owned->UniqueId = "never-saved";
    owned->ReconcileBreakdownsWithSavedTuning();
    EXPECT_EQ(owned->Breakdowns, left) << "no saved fitting: nothing to reconcile";
}

TEST_F(OwnedCar, AtStartTheCarTakesItsIdHidesItsEngineAndShowsItsSavedFitting) {
    OwnedCarComponent* first = Make("first", 3, true);
    ASSERT_NE(first, nullptr);
    // Added before the first frame, so that Start finds it and copies its id.
    first->GetGameObject().AddComponent<UniqueID>()->SetID("car-7");
    W().RunFrames(1);
    EXPECT_EQ(first->UniqueId, "car-7");
    auto* selector = first->GetGameObject().GetComponent<CarSelector>();
    EXPECT_FALSE(selector->LayerEnd->ActiveSelf()) << "engine layer hidden";
    EXPECT_TRUE(Part(first, 0)->GetGameObject().ActiveSelf()) << "the engine parts stay fitted";

    // Played: a part taken off, another broken; the car goes (sold to the scene's end).
    selector->ToggleDetailById("p1", false);
    // Only the part's record is changed, not the Breakdowns list; the second car's list must
    // therefore come from the saved fitting.
    Part(first, 2)->GetDetailData().BreakType = EBreak::Repair;
    W().Destroy(&first->GetGameObject());
    // This frame carries out the destruction, and OnDestroy stores the fitting before the second
    // car starts and looks for it.
    W().RunFrames(1);

    OwnedCarComponent* again = Make("again", 3, true);
    ASSERT_NE(again, nullptr);
    again->DontDestroyEngine = true;
    again->GetGameObject().AddComponent<UniqueID>()->SetID("car-7");
    engine::LogCapture log;
    W().RunFrames(1);
    EXPECT_TRUE(again->GetGameObject().GetComponent<CarSelector>()->LayerEnd->ActiveSelf());
    EXPECT_FALSE(Part(again, 1)->GetGameObject().ActiveSelf()) << "the fitting saved when it went";
    EXPECT_EQ(Part(again, 2)->GetDetailData().BreakType, EBreak::Repair);
    // The part taken off comes back as missing with no damage, the broken one as damaged but
    // present.
    const std::vector<Detail> shown{{"p1", EBreak::None, true}, {"p2", EBreak::Repair, false}};
    EXPECT_EQ(again->Breakdowns, shown);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "LoadDetails Car Id = car-7"));
}

TEST_F(OwnedCar, ACarWithoutAnIdKeepsNoFittingAndStartsWithoutLoading) {
    OwnedCarComponent* owned = Make("no_id", 2, true);
    ASSERT_NE(owned, nullptr);
    // Overrides the value Make derived from its third argument.
    owned->DontLoadOnStart = true;
    W().RunFrames(1);
    EXPECT_TRUE(owned->UniqueId.empty());
    // Capturing starts after the first frame, so the warning must come from the car's destruction.
    engine::LogCapture log;
    W().Destroy(&owned->GetGameObject());
    W().RunFrames(1);
    EXPECT_TRUE(log.ContainsWarning("has no id: its fitting is not saved"));
}

TEST_F(OwnedCar, StatsSumTheShownPartsAndRepairAsksTheBodyDamage) {
    OwnedCarComponent* owned = Make("stats", 3);
    ASSERT_NE(owned, nullptr);
    Part(owned, 1)->GetGameObject().SetActive(false);
    // Each part is cut before adding: 1 + 1 = 2, whereas adding first would give 3. The hidden p1
    // adds nothing.
    EXPECT_EQ(owned->SumStat([](const CarStats& s) { return s.MaxSpeed; }), 2) << "1.5 cut to 1, twice";

    Torqa_CarController* car = testing::MakeCar(W(), {0, 0.6f, 0});
    auto* drivable = car->GetGameObject().AddComponent<OwnedCarComponent>();
    drivable->RepairDetail();
    // The request is read at once, with no frame run after RepairDetail.
    EXPECT_TRUE(car->GetGameObject().GetComponent<Torqa_Damage>()->repairNow);
}

}  // namespace
}  // namespace game
