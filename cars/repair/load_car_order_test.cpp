/*
 * Opens the repair scene on a four-part test car and checks what the loader builds, counts, saves
 * and raises. SetUp makes the world first; a test then prepares the order, and the station's
 * hand-over where it matters, before opening, because the loader reads both while it builds the
 * car. Afterwards the tests take parts off, close, pause or quit, and look at the loader's static
 * state and at the part-state record in the prefs. Delayed work such as the stats event needs the
 * test to run frames or advance time.
 */
#include "cars/repair/load_car_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cars/repair/repair_scene_test_fixture.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/json/json_utility.hpp"
#include "frame/persistence/prefs_sync.hpp"
#include "orders/model/part_state_key.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {
namespace {

using testing::PartSpec;

// The row order is the hierarchy order, and tests index saved records by it: 0 is hood, 2 is
// engine, 3 is wheel_fl. The last numbers feed the speed sum, so changing a row also changes the
// expected 65 and 15 there.
const std::vector<PartSpec> kParts = {
    {"hood", 4, true, 10.f}, {"door_l"}, {"engine", 2, true, 50.5f}, {"wheel_fl", -1, true, 5.f}};

class LoadCarOrderTest : public testing::RepairSceneTest {
public:
    // Reads the record from the prefs instead of the live parts, so it shows what was really
    // written. A missing key gives nullopt, which keeps "never saved" apart from a saved list
    // without entries.
    std::optional<LoadCarOrder::SerializableDetailsList> StoredState(const std::string& key) {
        if (!Prefs().HasKey(key)) return std::nullopt;
        return engine::JsonUtility::FromJson<LoadCarOrder::SerializableDetailsList>(Prefs().GetString(key));
    }

protected:
    void SetUp() override { MakeWorld(kParts); }
};

TEST_F(LoadCarOrderTest, BuildsTheOrdersCarUnderTheStandWithEveryPartInHierarchyOrder) {
    // With no breakdowns the parts stay as the template has them, so the checks below see the
    // plain build.
    Open(MakeOrder({}));

    LoadCarOrder* loader = LoadCarOrder::instance().Get();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->Car());
    EXPECT_TRUE(loader->Car()->GetTransform().IsChildOf(&loader->carTarget->GetTransform()));
    std::vector<std::string> ids;
    for (const auto& h : LoadCarOrder::Details()) ids.push_back(h->GetDetailData().Detail);
    EXPECT_EQ(ids, (std::vector<std::string>{"hood", "door_l", "engine", "wheel_fl"}));
    ASSERT_NE(LoadCarOrder::FindOnNameDetailData("engine"), nullptr);
    // This record is the copy BuildCar took before it applied damage, not the live part's record.
    EXPECT_EQ(LoadCarOrder::FindOnNameDetailData("engine")->baseMesh, "Cube");
    EXPECT_EQ(LoadCarOrder::FindOnNameDetailData("nothing"), nullptr);
    EXPECT_FALSE(LoadCarOrder::FindOnName("nothing"));
}

TEST_F(LoadCarOrderTest, AnUnknownCarIsReportedAndNoCarIsBuilt) {
    // The capture must exist before Open, because the error is logged while the scene's loader
    // builds the car.
    engine::LogCapture cap;
    auto order = MakeOrder({});
    order->Car = "nocar";
    Open(order);
    EXPECT_TRUE(cap.ContainsError("LoadCarOrder: CarEntry для ключа 'nocar' не найден"));
    // The loader itself is alive. BuildCar empties the part lists and returns before it
    // instantiates anything, so only the car and its parts are absent.
    EXPECT_FALSE(LoadCarOrder::instance()->Car());
    EXPECT_TRUE(LoadCarOrder::Details().empty());
}

// What the done test and the counters make of parts fitted, missing, broken
// and lying in the strip.
struct DoneCase {
    const char* name;
    std::vector<Detail> breakdowns;
    std::vector<std::string> takenOff;  // unscrewed into the strip after opening
    bool done;
    int broken;
    // In the car's part order, whatever the order of the breakdowns.
    std::vector<std::string> remaining;
};

class LoadCarOrderDone : public LoadCarOrderTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(LoadCarOrderDone, IsDoneAndCountBreakFollowThePartsStates) {
    const DoneCase& c = GetParam();
    Open(MakeOrder(c.breakdowns));
    // Opening has already applied the breakdowns, so a part taken off here keeps its damage in its
    // record and can count as both broken and not fitted.
    for (const std::string& id : c.takenOff) TakeOff(id);

    int checks = 0;
    // Subscribed after the scene is open and the parts are off, so the counter sees just the raise
    // made by IsDone.
    auto sub = LoadCarOrder::CheckDetail().Subscribe([&] { ++checks; });
    EXPECT_EQ(LoadCarOrder::IsDone(), c.done);
    EXPECT_EQ(checks, 1);  // the done test asks every listener to refresh first
    EXPECT_EQ(LoadCarOrder::CountBreak(), c.broken);
    EXPECT_EQ(LoadCarOrder::GetRemainingDetailIDs(), c.remaining);
}

// In MissingAndBroken the hood is given as missing and as Replacement, yet the broken count is 1:
// ApplyDamage hides a missing part and moves on without setting its breakdown, so only the engine
// counts. In the last row the empty name is skipped and "spoiler" matches no part, which leaves
// the car done.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadCarOrderDone,
    ::testing::Values(
        DoneCase{"AllFittedAndIntact", {}, {}, true, 0, {}},
        DoneCase{"OneBrokenFitted", {{"engine", EBreak::Repair, false}}, {}, false, 1, {"engine"}},
        DoneCase{"OneIntactMissing", {{"door_l", EBreak::None, true}}, {}, false, 0, {"door_l"}},
        DoneCase{"BrokenInTheStripStillCounts", {{"hood", EBreak::Replacement, false}}, {"hood"}, false, 1, {"hood"}},
        DoneCase{"IntactInTheStrip", {}, {"wheel_fl"}, false, 0, {"wheel_fl"}},
        DoneCase{"MissingAndBroken",
                 {{"hood", EBreak::Replacement, true}, {"engine", EBreak::Repair, false}},
                 {},
                 false,
                 1,
                 {"hood", "engine"}},
        DoneCase{"RecordsNamingNoPartAreSkipped", {{"", EBreak::Repair, false}, {"spoiler", EBreak::Repair, true}}, {}, true, 0, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// The two records take the two branches of ApplyDamage: a missing part is unset, marked and
// hidden, while a damaged one stays fitted and gets its break type.
TEST_F(LoadCarOrderTest, AMissingPartIsHiddenAndMarkedAndADamagedOneShowsItsDamage) {
    Open(MakeOrder({{"door_l", EBreak::None, true}, {"engine", EBreak::Repair, false}}));
    DetailView* door = Part("door_l");
    EXPECT_FALSE(door->IsSet);
    EXPECT_TRUE(door->GetDetailData().missing);
    EXPECT_FALSE(door->GetGameObject().ActiveSelf());
    EXPECT_EQ(Part("engine")->GetDetailData().BreakType, EBreak::Repair);
    EXPECT_TRUE(Part("engine")->IsSet);
}

// The key text "details_car" + level + " " + car + " " + suffix, the same for
// the loader as for the lift and the order presenter, which build it through PartStateKey.
struct KeyCase {
    const char* name;
    int level;
    std::string id;
    std::vector<Detail> breakdowns;
    std::string key;
};

class LoadCarOrderKey : public LoadCarOrderTest, public ::testing::WithParamInterface<KeyCase> {};

// Both checks compare with the literal text, so a change of the key format fails here even if the
// loader and PartStateKey change together. Such a change would leave records already saved under
// the old text unread.
TEST_P(LoadCarOrderKey, TheSceneBuildsThePartStateKeyAsEveryOtherBuilderDoes) {
    const KeyCase& c = GetParam();
    auto order = MakeOrder(c.breakdowns, c.level, c.id);
    Open(order);
    EXPECT_EQ(LoadCarOrder::instance()->CarDetailsSaveKey(), c.key);
    EXPECT_EQ(PartStateKey(*order), c.key);
}

// Breakdowns play no part in the key, while an order's own id is added to the suffix: level 0 with
// id "o-17" ends in "state o-17".
INSTANTIATE_TEST_SUITE_P(Cases, LoadCarOrderKey,
                         ::testing::Values(KeyCase{"LevelAndCar", 3, "", {}, "details_car3 testcar state"},
                                           KeyCase{"BreakdownsDoNotChangeIt",
                                                   3,
                                                   "",
                                                   {{"engine", EBreak::Repair, false}},
                                                   "details_car3 testcar state"},
                                           KeyCase{"AnOrderWithItsOwnId", 0, "o-17", {}, "details_car0 testcar state o-17"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LoadCarOrderTest, TwoOrdersForTheSameCarAtTheSameLevelShareOneState) {
    auto first = MakeOrder({{"engine", EBreak::Repair, false}});
    Open(first);
    TakeOff("hood");
    Close(false);
    const auto stored = StoredState(PartStateKey(*first));
    ASSERT_TRUE(stored);

    // Other damage, same car and level, no id of its own, so the key is the same and a save from
    // this order replaces the record of the first.
    auto second = MakeOrder({{"door_l", EBreak::Replacement, false}});
    EXPECT_EQ(PartStateKey(*second), PartStateKey(*first));
    Open(second);
    EXPECT_EQ(LoadCarOrder::instance()->CarDetailsSaveKey(), PartStateKey(*first));
}

TEST_F(LoadCarOrderTest, ANotDoneCloseWritesThePartStateBeforeTheCloseListenersAfterItRun) {
    auto order = MakeOrder({{"engine", EBreak::Repair, false}});
    Open(order);
    TakeOff("hood");
    std::optional<LoadCarOrder::SerializableDetailsList> seenByLift;
    // The lift listens in the garage and rebuilds from the record right after the close.
    controller->OnSceneClosed.Add([&](AdaptiveSceneController::SceneResult) {
        // The key and the pointers go in as parameters because a coroutine keeps its parameters in
        // its own frame. Captures would live in the temporary lambda, which is gone by the time
        // the routine resumes.
        W().Routines().Run([](LoadCarOrderTest* self, std::string key,
                              std::optional<LoadCarOrder::SerializableDetailsList>* out) -> engine::Routine {
            co_await engine::WaitForFixedUpdate();
            *out = self->StoredState(key);
        }(this, PartStateKey(*order), &seenByLift));
    });

    Close(false);

    ASSERT_TRUE(seenByLift);
    // A part that was taken off still has its entry, with IsSet false, so the positions stay those
    // of the car's parts.
    ASSERT_EQ(seenByLift->details.size(), 4u);
    EXPECT_EQ(seenByLift->details[0].DetailBreak.Detail, "hood");
    EXPECT_FALSE(seenByLift->details[0].IsSet);
    EXPECT_EQ(seenByLift->details[2].DetailBreak.BreakType, EBreak::Repair);
    EXPECT_TRUE(seenByLift->details[2].IsSet);
    // The loader's Start registered the key with PrefsSync; a not done close leaves it there.
    EXPECT_NE(std::ranges::find(PrefsSync::KeyList(), PartStateKey(*order)), PrefsSync::KeyList().end());
}

TEST_F(LoadCarOrderTest, ADoneCloseDeletesTheKeyAndNothingWritesItAgain) {
    auto order = MakeOrder({});
    Open(order);
    const std::string key = PartStateKey(*order);
    // Saved first so that the key exists; otherwise its absence after the close would prove
    // nothing.
    LoadCarOrder::instance()->SaveDetails();
    ASSERT_TRUE(Prefs().HasKey(key));
    engine::LogCapture cap;

    // CheckClose runs within this call: it deletes the key and sets the flag that makes later
    // calls of SaveDetails return at once.
    ASSERT_TRUE(controller->CloseAdaptiveScene(true));
    EXPECT_TRUE(cap.ContainsError("Detele key car!!!"));
    EXPECT_FALSE(Prefs().HasKey(key));
    // A pause between the close and the unload, then the unload itself.
    W().ApplicationPause(true);
    W().ApplicationPause(false);
    EXPECT_FALSE(Prefs().HasKey(key));
    // These frames unload the scene, and the loader's OnDestroy calls SaveDetails once more. The
    // deleted key must survive that call as well.
    W().RunFrames(2);
    EXPECT_FALSE(W().GetSceneByName("Repair").IsLoaded());
    EXPECT_FALSE(Prefs().HasKey(key));
}

TEST_F(LoadCarOrderTest, PauseAndQuitWriteTheCurrentPartState) {
    auto order = MakeOrder({});
    Open(order);
    const std::string key = PartStateKey(*order);
    TakeOff("wheel_fl");
    // Only going into pause saves; coming back from it writes nothing.
    W().ApplicationPause(true);
    auto stored = StoredState(key);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->details[3].IsSet);

    DetailView* wheel = Part("wheel_fl");
    // Both the flag and the object are put back by hand. The saved record takes IsSet from the
    // flag, not from whether the object is active.
    wheel->IsSet = true;
    wheel->GetGameObject().SetActive(true);
    W().ApplicationQuit();
    stored = StoredState(key);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->details[3].IsSet);
}

TEST_F(LoadCarOrderTest, ASceneOpenedWithoutAnOrderBuildsAndSavesNothing) {
    // Loaded directly with a null order. BuildCar then clears the lists and stops, and Start makes
    // no key, so SaveDetails has nothing to write to.
    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{"testcar", false, nullptr, nullptr}, false));
    W().RunFrames(3);
    EXPECT_FALSE(LoadCarOrder::GetOrder());
    EXPECT_TRUE(LoadCarOrder::instance()->CarDetailsSaveKey().empty());
    EXPECT_TRUE(LoadCarOrder::Details().empty());
    // With no parts the loop in IsDone finds nothing unfinished, so an empty car counts as done.
    EXPECT_TRUE(LoadCarOrder::IsDone());
}

// The station road: the hand-over manager holds the owned car's damage and
// identifier; the saved fitting of that car is restored by part id.
TEST_F(LoadCarOrderTest, TheStationRoadAppliesTheHandOverDamageAndRestoresTheFittingByPartId) {
    // The owned template lists the parts in reverse order; its saved fitting follows that order.
    CarSelector* owned = Spawn("car_testcar_owned");
    ASSERT_NE(owned, nullptr);
    owned->FindDetail("hood")->GetDetailData().BreakType = EBreak::Replacement;
    owned->SetDetailActive(owned->FindDetail("wheel_fl"), false);
    // Saved in the owned car's order, wheel_fl first and hood last. Matched by position, the hood
    // would take the wheel's record and come off the car; matching by id prevents that.
    TuningCarStorage::SaveDetails_OwnedCar("car-42", owned->Details());

    TuningManager* station = TuningManager::Instance();
    station->CarId = "car-42";
    // Must be set before Open: a list with a value is what makes BuildCar take the station's
    // damage, and CarId then names the saved fitting to restore.
    station->_initialBreakdowns = std::vector<Detail>{{"hood", EBreak::Replacement, false}, {"wheel_fl", EBreak::None, true}};
    Open(MakeOrder({{"engine", EBreak::Repair, false}}));

    EXPECT_EQ(Part("hood")->GetDetailData().BreakType, EBreak::Replacement);
    EXPECT_FALSE(Part("wheel_fl")->IsSet);
    EXPECT_FALSE(Part("wheel_fl")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Part("door_l")->IsSet);
    EXPECT_EQ(Part("door_l")->GetDetailData().BreakType, EBreak::None);
    // The order's own list is not the station's: the station's snapshot is what counts.
    EXPECT_EQ(Part("engine")->GetDetailData().BreakType, EBreak::None);
    EXPECT_EQ(LoadCarOrder::GetRemainingDetailIDs(), (std::vector<std::string>{"hood", "wheel_fl"}));
}

TEST_F(LoadCarOrderTest, TheBoardRoadUsesTheOrdersOwnDamageOnceTheStationReleasedItsHandOver) {
    TuningManager* station = TuningManager::Instance();
    station->CarId = "car-42";
    // An empty list is still a value, so without the release below BuildCar would apply it and
    // ignore the order's two breakdowns.
    station->_initialBreakdowns = std::vector<Detail>{};  // an earlier visit of an undamaged car
    station->ReleaseHandOver();

    Open(MakeOrder({{"engine", EBreak::Repair, false}, {"door_l", EBreak::None, true}}));

    EXPECT_FALSE(LoadCarOrder::IsDone());
    // The order names the engine first, but the result follows the car's parts, so door_l comes
    // before it.
    EXPECT_EQ(LoadCarOrder::GetRemainingDetailIDs(), (std::vector<std::string>{"door_l", "engine"}));
}

TEST_F(LoadCarOrderTest, AHandOverWithoutABreakdownListLeavesTheBuiltCarUndamaged) {
    // A car id alone does not choose the station road. With no breakdown list the order's damage
    // is used, here none, and no saved fitting is restored.
    TuningManager::Instance()->CarId = "car-7";
    Open(MakeOrder({}));
    EXPECT_TRUE(LoadCarOrder::IsDone());
    EXPECT_EQ(LoadCarOrder::CountBreak(), 0);
}

TEST_F(LoadCarOrderTest, SumAllStatRaisesTheCarsSumsOnceAfter200Ms) {
    Open(MakeOrder({}));
    // Building the car already started a 0.2 s stats wait. It has to finish before the
    // subscription, or its event would be recorded and the calls below would join that wait.
    W().Advance(0.5);  // the opening's own sum
    std::vector<int> raised;
    auto sub = LoadCarOrder::ChangeStatAction().Subscribe([&](int speed, int, int) { raised.push_back(speed); });
    LoadCarOrder::SumAllStat();
    // The second call returns early because a wait is pending, so both requests end in one event.
    LoadCarOrder::SumAllStat();
    W().Advance(0.1);
    EXPECT_TRUE(raised.empty());
    // 0.1 + 0.15 = 0.25 s, past the 0.2 s wait.
    W().Advance(0.15);
    W().RunFrames(1);
    EXPECT_EQ(raised, std::vector<int>{65});  // 10 + 50 + 5: each part's value cut toward zero
    TakeOff("engine");
    LoadCarOrder::SumAllStat();
    W().Advance(0.25);
    W().RunFrames(1);
    // The engine is off the car, so its 50 drops out and 10 + 5 = 15 remains. The sums are taken
    // when the event fires, not when it is requested.
    EXPECT_EQ(raised, (std::vector<int>{65, 15}));
}

// Select flips a shared flag and then updates the parts, so two presses return to the starting
// state.
TEST_F(LoadCarOrderTest, SelectTurnsTheDamageHighlightOnAndOff) {
    Open(MakeOrder({{"engine", EBreak::Repair, false}}));
    EXPECT_FALSE(LoadCarOrder::IsSelect());
    LoadCarOrder::instance()->Select();
    EXPECT_TRUE(LoadCarOrder::IsSelect());
    LoadCarOrder::instance()->Select();
    EXPECT_FALSE(LoadCarOrder::IsSelect());
}

TEST_F(LoadCarOrderTest, TheSharedStateOutlivesTheSceneAndItsPartsReadAsNone) {
    auto order = MakeOrder({});
    Open(order);
    Close(false);
    EXPECT_FALSE(LoadCarOrder::instance());
    EXPECT_EQ(LoadCarOrder::GetOrder(), order);  // a grid made later takes the last order's car
    // The list keeps its four entries after the scene is gone; what empties is each handle, so
    // callers must test a handle before using it.
    ASSERT_EQ(LoadCarOrder::Details().size(), 4u);
    for (const auto& h : LoadCarOrder::Details()) EXPECT_FALSE(h);
    // CountBreak skips dead parts, while IsDone treats a dead part as not done.
    EXPECT_EQ(LoadCarOrder::CountBreak(), 0);
    // The loader's OnDestroy clears the event, so listeners of the closed scene are not called in
    // the next one.
    EXPECT_TRUE(LoadCarOrder::CheckDetail().Empty());
}

}  // namespace
}  // namespace game
