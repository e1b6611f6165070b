/*
 * Runs a car root through part lookup, breakdowns, part events, stat sums and fittings, using
 * small templates spawned into a test world. Fittings are either planted in the preference store
 * as JSON or saved by one car and loaded by another, and the outcome is read back through the part
 * views. An owned car's key is a fixed prefix joined to its id, so the literal key in a test and
 * the id given to LoadDetails_OwnedCar must agree. Several tests also check log lines, and there
 * the LogCapture must exist before the call that logs.
 */
#include "cars/root/car_selector.hpp"

#include <gtest/gtest.h>

#include "cars/cars_test_fixture.hpp"
#include "cars/parts/car_detail_events.hpp"
#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/json/json_utility.hpp"
#include "frame/scene_flow/order_saves.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {
namespace {

using testing::CarsTest;
using testing::PartSpec;

class CarSelectorTest : public CarsTest {
protected:
    // The three parts differ on purpose: hood and door start visible with 4 and 2 bolts, while
    // mirror starts hidden. Their order matters too, since some tests address parts by position
    // (hood 0, door 1, mirror 2).
    CarSelector* SmallCar() {
        return SpawnParts("small", {{"hood", 4, true, 10.7f}, {"door", 2, true, 20.9f}, {"mirror", -1, false, 5.f}});
    }

    // Produces the JSON shape the loader parses, so a test can plant a fitting, including one with
    // unknown ids, without a car having to save it first.
    static std::string Store(const std::vector<TuningCarStorage::DetailsData>& records) {
        return engine::JsonUtility::ToJson(TuningCarStorage::SerializableDetailsList{records});
    }

    // Fields that are not parameters, such as baseMesh, keep their defaults. A test that needs one
    // sets it on the returned record.
    static TuningCarStorage::DetailsData Record(std::string id, EBreak breakType, bool isSet,
                                                std::string tuningKey = "") {
        TuningCarStorage::DetailsData record;
        record.DetailBreak.Detail = std::move(id);
        record.DetailBreak.BreakType = breakType;
        record.IsSet = isSet;
        record.TuningKey = std::move(tuningKey);
        return record;
    }
};

TEST_F(CarSelectorTest, CreationIndexesPartsAndTakesFittedFromTheObjectState) {
    CarSelector* car = SmallCar();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->Details().size(), 3u);
    DetailView* mirror = car->FindDetail("mirror");
    ASSERT_NE(mirror, nullptr);
    EXPECT_FALSE(mirror->IsSet);
    // The template only says the object is inactive; both the view's flag and the missing flag in
    // its data must be derived from that when the car is created.
    EXPECT_TRUE(mirror->GetDetailData().missing);
    EXPECT_TRUE(car->FindDetail("hood")->IsSet);
    EXPECT_EQ(car->FindDetail(""), nullptr);
}

TEST_F(CarSelectorTest, ApplyBreakdownsAppliesKnownPartsAndLogsAndSkipsUnknownOnes) {
    CarSelector* car = SmallCar();
    ASSERT_NE(car, nullptr);
    engine::LogCapture log;
    // One entry per path: hood is broken and missing, ghost matches no part, door is only broken,
    // mirror is neither and so gets shown although it started hidden, and the last entry has no
    // id. Unknown entries must not stop the ones after them, which is why ghost stands before
    // door.
    car->ApplyBreakdowns({Detail("hood", EBreak::Repair, true), Detail("ghost", EBreak::Repair, false),
                          Detail("door", EBreak::Replacement, false), Detail("mirror", EBreak::None, false),
                          Detail("", EBreak::Repair, false)});
    DetailView* hood = car->FindDetail("hood");
    EXPECT_FALSE(hood->GetGameObject().ActiveSelf()) << "missing wins over the breakdown";
    EXPECT_TRUE(hood->GetDetailData().missing);
    EXPECT_EQ(car->FindDetail("door")->GetDetailData().BreakType, EBreak::Replacement);
    EXPECT_TRUE(car->FindDetail("mirror")->GetGameObject().ActiveSelf()) << "a named part is fitted";
    EXPECT_TRUE(log.ContainsWarning("ApplyBreakdowns + ghost missing=False on"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ApplyBreakdowns + door missing=False on"));
    // The info line belongs to parts that stay on the car; hood was taken off, so it must not get
    // one.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "ApplyBreakdowns + hood"));
}

TEST_F(CarSelectorTest, ARepairBreakdownShowsTheCrashMaterialAndReplacementKeepsTheMaterial) {
    CarSelector* car = SmallCar();
    ASSERT_NE(car, nullptr);
    car->ApplyBreakdowns({Detail("hood", EBreak::Repair, false), Detail("door", EBreak::Replacement, false)});
    EXPECT_EQ(car->FindDetail("hood")->CurrentMaterial(), "part_crash");
    EXPECT_EQ(car->FindDetail("door")->CurrentMaterial(), "chrome");
    // A replacement part keeps its look when the breakdown is applied and takes the crash material
    // only once it is deselected, unlike a repair part, which changes at once.
    car->FindDetail("door")->UnSelect();
    EXPECT_EQ(car->FindDetail("door")->CurrentMaterial(), "part_crash");
}

TEST_F(CarSelectorTest, SetDetailActiveRaisesThePartEventOnlyOnARealChange) {
    CarSelector* car = SmallCar();
    ASSERT_NE(car, nullptr);
    std::vector<std::pair<std::string, bool>> seen;
    CarDetailEvents::OnDetailActiveChanged().Add([&](const CarSelector& from, const std::string& id, bool active) {
        EXPECT_EQ(&from, car) << "the news names the car";
        seen.emplace_back(id, active);
    });
    // Hood is already fitted, so this call must stay silent. Mirror then goes from hidden to shown
    // and door from shown to hidden, which gives exactly two events in call order. The null view
    // is accepted and raises nothing.
    car->SetDetailActive(car->FindDetail("hood"), true);
    car->SetDetailActive(car->FindDetail("mirror"), true);
    car->SetDetailActive(car->FindDetail("door"), false);
    car->SetDetailActive(nullptr, false);
    const std::vector<std::pair<std::string, bool>> expected{{"mirror", true}, {"door", false}};
    EXPECT_EQ(seen, expected);
}

TEST_F(CarSelectorTest, SumStatCutsEachPartTowardZeroAndSkipsHiddenParts) {
    struct Case {
        std::vector<PartSpec> parts;
        int expected;
    };
    // Cutting happens per part, before adding: 10.7 and 20.9 give 10 + 20 = 30, where cutting the
    // total of 31.6 would give 31. In the third case -2.9 becomes -2 and 0.99 becomes 0, so the
    // sum is -2; rounding down would give -3.
    const Case cases[] = {
        {{{"a", -1, true, 10.7f}, {"b", -1, true, 20.9f}}, 30},
        {{{"a", -1, true, 10.7f}, {"b", -1, false, 20.9f}}, 10},
        {{{"a", -1, true, -2.9f}, {"b", -1, true, 0.99f}}, -2},
        {{}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case spawns under its own template name, sum0, sum1 and so on. The counter has
        // already moved on when the check below prints it, so a failure in the first case reports
        // 1.
        CarSelector* car = SpawnParts("sum" + std::to_string(n++), c.parts);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->SumStat([](const CarStats& s) { return s.MaxSpeed; }), c.expected) << n;
    }
}

TEST_F(CarSelectorTest, UpdateOwnedCarBreakdownsFromVisualListsHiddenAndBrokenParts) {
    CarSelector* car = SmallCar();
    ASSERT_NE(car, nullptr);
    car->FindDetail("door")->SetDetail(EBreak::Repair);
    // Hood is visible and intact, so it is left out. The rest come in hierarchy order, and mirror
    // is listed for being hidden even though its break type is None.
    const std::vector<Detail> expected{Detail("door", EBreak::Repair, false), Detail("mirror", EBreak::None, true)};
    EXPECT_EQ(car->BreakdownsFromVisual(), expected);
}

TEST_F(CarSelectorTest, LoadDetailsOwnedCarLogsAndSkipsUnknownIdsAndAppliesTheRest) {
    CarSelector* car = SmallCar();
    ASSERT_NE(car, nullptr);
    // The unknown ghost comes first, which shifts the later records one place from the car's own
    // order. Only a lookup by id puts the repair on hood, and a record with an unknown id must not
    // fall back to its position.
    W().Prefs().SetString("tuning_car_detailscar-1",
                          Store({Record("ghost", EBreak::Repair, true), Record("hood", EBreak::Repair, true),
                                 Record("door", EBreak::None, false), Record("mirror", EBreak::None, true),
                                 Record("door2", EBreak::None, true, "no_such_key")}));
    engine::LogCapture log;
    car->LoadDetails_OwnedCar("car-1");
    EXPECT_TRUE(log.ContainsWarning("[CarSelector] DetailView not found for id='ghost' (ownedCar)"));
    EXPECT_TRUE(log.ContainsWarning("[CarSelector] DetailView not found for id='door2' (ownedCar)"));
    EXPECT_EQ(car->FindDetail("hood")->GetDetailData().BreakType, EBreak::Repair);
    EXPECT_EQ(car->FindDetail("hood")->CurrentMaterial(), "part_crash");
    EXPECT_FALSE(car->FindDetail("door")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(car->FindDetail("mirror")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CarSelector - LoadDetails_OwnedCar - end"));
}

TEST_F(CarSelectorTest, LoadDetailsOwnedCarWithoutAFittingLeavesEveryPartFittedAndIntact) {
    CarSelector* car = SmallCar();
    ASSERT_NE(car, nullptr);
    // Hood is damaged beforehand and mirror starts hidden, so the load has to reset both; a load
    // that simply returned early would fail here.
    car->ApplyBreakdowns({Detail("hood", EBreak::Repair, false)});
    W().Prefs().SetString("tuning_car_detailsbroken", "{not json");
    // The first id has nothing stored and the second holds text that does not parse. Both count as
    // having no fitting.
    for (const char* id : {"absent", "broken"}) {
        car->LoadDetails_OwnedCar(id);
        for (DetailView* part : car->Details()) {
            EXPECT_TRUE(part->GetGameObject().ActiveSelf()) << id;
            EXPECT_EQ(part->GetDetailData().BreakType, EBreak::None) << id;
            EXPECT_EQ(part->CurrentMaterial(), "chrome") << id;
        }
    }
}

TEST_F(CarSelectorTest, AFittingFollowsPartIdsWhenTwoTemplatesOrderTheirPartsDifferently) {
    // The shop car saves hood, door, trunk, while the owned car holds trunk, hood, door. Applied
    // by position, the repair would land on trunk and door would be hidden instead of trunk.
    CarSelector* shop = SpawnParts("order_a", {{"hood"}, {"door"}, {"trunk"}});
    CarSelector* owned = SpawnParts("order_b", {{"trunk"}, {"hood"}, {"door"}});
    ASSERT_TRUE(shop && owned);
    shop->FindDetail("hood")->SetDetail(EBreak::Repair);
    shop->SetDetailActive(shop->FindDetail("trunk"), false);
    shop->SaveDetails("car-7");
    owned->LoadDetails_OwnedCar("car-7");
    EXPECT_EQ(owned->FindDetail("hood")->GetDetailData().BreakType, EBreak::Repair);
    EXPECT_EQ(owned->FindDetail("trunk")->GetDetailData().BreakType, EBreak::None);
    EXPECT_FALSE(owned->FindDetail("trunk")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(owned->FindDetail("door")->GetGameObject().ActiveSelf());
}

TEST_F(CarSelectorTest, ARecordWithoutAnIdIsAppliedByItsPosition) {
    CarSelector* car = SmallCar();
    ASSERT_NE(car, nullptr);
    // With no id to go by, the record's index in the list, 1, picks the part at the same index,
    // which is door.
    TuningCarStorage::DetailsData anonymous = Record("", EBreak::Replacement, true);
    W().Prefs().SetString("tuning_car_detailscar-2", Store({Record("hood", EBreak::None, true), anonymous}));
    car->LoadDetails_OwnedCar("car-2");
    EXPECT_EQ(car->Details()[1]->GetDetailData().BreakType, EBreak::Replacement);
}

TEST_F(CarSelectorTest, AnUnknownStoredMeshFallsBackToTheTemplatesMesh) {
    CarSelector* car = SpawnParts("meshes", {{"wheel", -1, true, 0.f, "Cylinder", true}});
    ASSERT_NE(car, nullptr);
    struct Case {
        const char* stored;
        const char* shown;
    };
    // The cases run in turn on one car, so after Sphere has been fitted the next two must return
    // to the template's Cylinder, not stay on the last mesh. The part's data must name the mesh
    // actually shown as well.
    for (const Case c : {Case{"Sphere", "Sphere"}, Case{"Body (Instance)#12", "Cylinder"}, Case{"", "Cylinder"}}) {
        TuningCarStorage::DetailsData record = Record("wheel", EBreak::None, true);
        record.DetailBreak.baseMesh = c.stored;
        W().Prefs().SetString("tuning_car_detailsm", Store({record}));
        car->LoadDetails_OwnedCar("m");
        DetailView* wheel = car->FindDetail("wheel");
        EXPECT_EQ(wheel->CurrentMesh(), c.shown) << c.stored;
        EXPECT_EQ(wheel->GetDetailData().baseMesh, c.shown) << c.stored;
    }
}

TEST_F(CarSelectorTest, LoadDetailsAppliesTheOrderCarsFittingOnlyWhileAnOrderIsAccepted) {
    CarSelector* car = SpawnParts("lift", {{"hood"}, {"door"}});
    ASSERT_NE(car, nullptr);
    // The order's fitting is reached in two steps: this key holds the name of another key, and
    // that one holds the JSON.
    W().Prefs().SetString("tuning_car_details", "order_car");
    // The records have no ids, so they go by position, and there are three for a car with two
    // parts. The third has no part to go to and must be skipped without harm.
    W().Prefs().SetString("order_car", Store({Record("", EBreak::Repair, false), Record("", EBreak::Repair, true),
                                              Record("", EBreak::Repair, true)}));
    car->LoadDetails();
    EXPECT_TRUE(car->FindDetail("hood")->GetGameObject().ActiveSelf()) << "no accepted order";
    EXPECT_FALSE(car->LayerEnd->ActiveSelf());
    // Storing an active order is the only thing that changes between the two loads, so the
    // different outcome depends on it alone.
    OrderSaves::Instance().SaveActiveTuningOrder("order-1");
    car->LoadDetails();
    EXPECT_FALSE(car->FindDetail("hood")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(car->FindDetail("hood")->IsSet);
    EXPECT_EQ(car->Details()[1]->GetDetailData().BreakType, EBreak::Repair);
}

TEST_F(CarSelectorTest, AZeroBoltPartIsRefusedWhenItsTemplateLoads) {
    hw.AddFile("templates/zero.json", testing::CarTemplateText("zero", {{"hood", 0}, {"door", 2}}));
    engine::LogCapture log;
    CarSelector* car = Spawn("zero");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(log.ContainsError("Car template 'zero': part 'hood' has CountBolt 0"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The refused count is replaced by -1 and the part itself stays on the car; the valid count of
    // 2 beside it is left alone.
    EXPECT_EQ(car->FindDetail("hood")->GetCountBolt(), -1);
    EXPECT_EQ(car->FindDetail("door")->GetCountBolt(), 2);
    // Clearing the capture makes the next count cover the second spawn only.
    log.Clear();
    Spawn("zero");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "checked once per template";
}

TEST_F(CarSelectorTest, ApplyStartTuningFitsKnownKeysAndWarnsAboutTheRest) {
    CarSelector* car = Spawn("car_bmw_shop");
    ASSERT_NE(car, nullptr);
    engine::LogCapture log;
    // Keys are applied in order, so the last one decides what hood ends up with, even though an
    // empty and an unknown key come before it.
    const std::vector<std::string> keys{"bmw_hood_carbon", "", "no_such_key", "volga_hood_carbon"};
    car->ApplyStartTuning(keys);
    DetailView* hood = car->FindDetail("hood");
    EXPECT_EQ(hood->GetDetailData().TunningDetailKey, "volga_hood_carbon");
    EXPECT_EQ(hood->CurrentMaterial(), "tuning_carbon");
    EXPECT_FLOAT_EQ(hood->carStats->StyleScore, 9.f);
    EXPECT_TRUE(log.ContainsWarning("[CarSelector] Tuning key 'no_such_key' not found in config"));
}

}  // namespace
}  // namespace game
