/*
 * Drives a loaded garage and checks which lift takes a new order, when locked lifts open, how a
 * saved set comes back and how a tuning order leaves its lift. The fixture supplies the lifts, the
 * order catalogue, the level and the preferences; the tests act on these through clicks, events
 * and direct calls. Table tests load and tear down a garage for each row so that no lift state
 * carries over. Saved text must be in the preferences before LoadGarage, which is when the set
 * reads it. The second group looks closer at one lift: its car, part record, platform and
 * selection flag.
 */
#include "orders/lifts/elevator_manager.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "frame/scene_flow/order_saves.hpp"
#include "orders/presenter/garage_fixture.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"
#include "tuning/orders/tuning_order_board.hpp"
#include "tuning/warehouse/ware_inventory_saves.hpp"

namespace game {
namespace {

using testing::GarageTest;

// Fills only the car and the key; the other fields keep their defaults, since no test here pays a
// tuning reward.
std::shared_ptr<const TuningOrderData> TuningFor(const char* car, const char* key = "") {
    auto data = std::make_shared<TuningOrderData>();
    data->CarName = car;
    data->OrderKey = key;
    return data;
}

// A type of its own, so that the table rows can take the fixture by reference and reach its
// helpers from lambdas without captures.
class LiftSet : public GarageTest {};

TEST_F(LiftSet, ANewOrderGoesOnlyToAnUnlockedLiftThatHoldsNothing) {
    struct Case {
        const char* name;
        // Runs after LoadGarage and before the question is asked, because it changes lifts that
        // exist only in a loaded garage.
        std::function<void(LiftSet&)> arrange;
        int expected;  // -1: none
    };
    // Each row after the first gives lift 0 an order. Lift 0 is unlocked from the start and would
    // otherwise be the answer, hiding the lift the row is about.
    const std::vector<Case> cases = {
        {"a fresh garage: lift 0", [](LiftSet&) {}, 0},
        {"lift 0 busy, the others locked: none",
         [](LiftSet& t) { t.Lift(0)->SetCurrentOrder(t.Catalogue()->FindLevel(1, 0)); }, -1},
        {"lift 0 busy, lift 3 unlocked: lift 3",
         [](LiftSet& t) {
             t.Lift(0)->SetCurrentOrder(t.Catalogue()->FindLevel(1, 0));
             t.Lift(3)->ActivateElevator();
         },
         3},
        {"the owned-car lift is never chosen",
         [](LiftSet& t) {
             t.Lift(0)->SetCurrentOrder(t.Catalogue()->FindLevel(1, 0));
             // Lift 1 is now unlocked and empty, so only its index rules it out.
             t.Lift(1)->ActivateElevator();
         },
         -1},
        {"an empty unlocked tuning lift is an order lift",
         [](LiftSet& t) {
             t.Lift(0)->SetCurrentOrder(t.Catalogue()->FindLevel(1, 0));
             // Index 2 alone does not exclude a lift. Without a tuning order or car it is chosen
             // like lift 3; the next row adds both and the answer becomes none.
             t.Lift(2)->ActivateElevator();
         },
         2},
        {"the tuning lift holding a tuning car is not",
         [](LiftSet& t) {
             t.Lift(0)->SetCurrentOrder(t.Catalogue()->FindLevel(1, 0));
             t.Lift(2)->ActivateTuningElevator(TuningFor("bmw"));
             t.Lift(2)->SetTuningCar(true, t.Lift(2)->TuningOrder());
         },
         -1},
        {"a lift holding a car without an order is not",
         [](LiftSet& t) {
             t.Lift(0)->SetCurrentOrder(t.Catalogue()->FindLevel(1, 0));
             // The car is built from the lift's order, so it has to be set before the order is
             // taken away. What remains is a car alone, and that is enough to keep the lift out.
             t.Lift(0)->SetCar(true);
             t.Lift(0)->SetCurrentOrder(nullptr);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadGarage();
        c.arrange(*this);
        Elevator* free = Set()->GetFreeElevatorId();
        EXPECT_EQ(free ? free->Id : -1, c.expected);
        TearDownGarage();
    }
}

TEST_F(LiftSet, AFreshGameUnlocksLiftZeroAndAClickUnlocksOneMoreAtLevelOne) {
    LoadGarage();
    EXPECT_TRUE(Lift(0)->IsActive());
    for (int i : {1, 2, 3}) EXPECT_FALSE(Lift(i)->IsActive());
    // Lifts 0 and 2 are left out of the count, so a fresh garage gives 0 although lift 0 is open.
    // Level 1 allows one, and 0 < 1 raises the flag.
    EXPECT_EQ(Set()->GetCountElevator(), 0);
    EXPECT_EQ(Set()->GetCountElevatorOnLevel(), 1);
    EXPECT_TRUE(Set()->IsNotif());
    for (int i : {1, 2, 3}) EXPECT_TRUE(Lift(i)->NotifActive->ActiveSelf());

    ClickLift(3);
    EXPECT_TRUE(Lift(3)->IsActive());
    EXPECT_EQ(Set()->GetCountElevator(), 1);
    EXPECT_FALSE(Set()->IsNotif());
    // One counted lift out of one allowed: 1 < 1 is false, so the lifts still locked lose their
    // badges too.
    for (int i : {1, 2}) EXPECT_FALSE(Lift(i)->NotifActive->ActiveSelf());
    ClickLift(1);
    EXPECT_FALSE(Lift(1)->IsActive()) << "the level allows one order lift";
}

TEST_F(LiftSet, ALevelUpUnlocksFromTheCountOfUnlockedLiftsUsedAsAnIndex) {
    LoadGarage();
    ClickLift(1);
    ASSERT_TRUE(Lift(1)->IsActive());
    // The level is asserted below before the lifts are judged, because the expected lifts hold for
    // level 5 only.
    for (int exp : {100, 200, 350, 500}) Lvl()->Addlevel(exp);  // level 5: three order lifts allowed
    W().RunFrames(1);
    ASSERT_EQ(Lvl()->LevelID(), 5);
    EXPECT_TRUE(Lift(2)->IsActive());
    EXPECT_FALSE(Lift(3)->IsActive());
    // Lift 2 is open but not counted, so the count is still 1 (lift 1) against three allowed, and
    // the flag stays up.
    EXPECT_TRUE(Set()->IsNotif());
    EXPECT_TRUE(W().Prefs().HasKey("elevators")) << "the unlock is saved";
}

// Entry i of the saved list belongs to lift i. A fifth entry has no lift and is ignored, and a
// lift beyond the end of the list keeps its scene state. Lift 0 is open even where its own entry
// says false, as in the row that restores an order.
TEST_F(LiftSet, ASavedSetRestoresByPositionAndDropsWhatNoLongerMatches) {
    struct Case {
        const char* name;
        const char* saved;
        std::vector<bool> active;
        // Compared with the accepted orders, so a restored order has to reach that list as well as
        // its lift.
        int ordersRestored;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"five saved lifts and four in the scene",
         R"({"elevators": [{"IsActive": true}, {"IsActive": true}, {"IsActive": false}, {"IsActive": true}, {"IsActive": true}]})",
         {true, true, false, true}, 0, ""},
        {"three saved lifts: lift 3 keeps its scene state",
         R"({"elevators": [{"IsActive": true}, {"IsActive": false}, {"IsActive": true}]})", {true, false, true, false}, 0,
         ""},
        {"an unlocked lift with an empty order stays empty",
         R"({"elevators": [{"IsActive": true, "CurrentOrder": []}, {"IsActive": true, "CurrentOrder": [], "OrderId": ""}]})",
         {true, true, false, false}, 0, ""},
        {"an order the catalogue lost is dropped",
         R"({"elevators": [{"IsActive": true, "CurrentOrder": ["hood"], "OrderId": "gone_order#4"}]})",
         {true, false, false, false}, 0, "no longer in the catalogue"},
        {"an order saved by its identifier comes back",
         R"({"elevators": [{"IsActive": false}, {"IsActive": false}, {"IsActive": false}, {"IsActive": true, "CurrentOrder": ["battery"], "OrderId": "l1_gazel_battery#9"}]})",
         {true, false, false, true}, 1, ""},
        {"no array: lift 0 only", R"({"lifts": 3})", {true, false, false, false}, 0, "Не удалось загрузить данные о лифтах."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().Prefs().SetString("elevators", c.saved);
        // Created before loading, because the messages about a bad save are written while the
        // garage loads.
        engine::LogCapture log;
        LoadGarage();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Lift(i)->IsActive(), c.active[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(static_cast<int>(Accepted()->Orders.size()), c.ordersRestored);
        // The row gives a fragment of the message and accepts it as a warning or an error; an
        // empty fragment skips the check.
        if (*c.log) {
            EXPECT_TRUE(log.ContainsWarning(c.log) || log.ContainsError(c.log));
        }
        if (c.ordersRestored) {
            // The order keeps the identifier it was saved with, suffix included, so its part state
            // key stays the same. The save holds no car, so HasCar shows that it was rebuilt from
            // the order.
            EXPECT_EQ(Lift(3)->CurrentOrder()->Id, "l1_gazel_battery#9");
            EXPECT_TRUE(Lift(3)->HasCar());
        }
        TearDownGarage();
    }
}

// The two runs pair a refusal with an unlocked lift and a time-out with a locked one. Accepting
// puts the car on lift 2 in both.
TEST_F(LiftSet, ARefusedOrTimedOutTuningOrderClearsTheTuningLiftLockedOrNot) {
    for (bool unlocked : {true, false}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "locked");
        LoadGarage();
        if (unlocked) Lift(2)->ActivateElevator();
        OrderTuningView card;
        card.Data = TuningFor("volga", "t_old");
        OrdersTuningPanel::AcceptTuningOrderAction().Raise(&card);
        ASSERT_TRUE(Lift(2)->HoldsTuningCar());
        // The key and the warehouse text are written by hand, so the clean-up surely has something
        // stored to remove.
        OrderSaves::Instance().SaveActiveTuningOrder("t_old");
        W().Prefs().SetString("TUNING_WAREHOUSE", "volga;hood");
        (unlocked ? OrderTuningView::RefuseAction() : OrderTimeController::OrderTimeFinished()).Raise();
        // The lift is cleared by a routine that needs time to pass, so the results are read after
        // three seconds.
        W().Advance(3.0);
        EXPECT_FALSE(Lift(2)->HasCar());
        EXPECT_EQ(Lift(2)->TuningOrder(), nullptr);
        EXPECT_EQ(OrderSaves::Instance().GetActiveTuningOrder(), "");
        EXPECT_FALSE(W().Prefs().HasKey("TUNING_WAREHOUSE"));
        // The next tuning order's car goes on the cleared lift.
        card.Data = TuningFor("bmw", "t_new");
        OrdersTuningPanel::AcceptTuningOrderAction().Raise(&card);
        // Compares pointers: the lift must hold this very order, not an equal one.
        EXPECT_EQ(Lift(2)->TuningOrder(), card.Data);
        TearDownGarage();
    }
}

// ---- one lift ----

class OneLift : public GarageTest {};

TEST_F(OneLift, BuildingTwiceKeepsTheCarAndASavedRecordFillsOnlyTheParts) {
    LoadGarage();
    Elevator* lift = Lift(0);
    // Accept gives the order its own copy and identifier, and the identifier becomes part of the
    // key the record is stored under.
    auto order = Catalogue()->Accept(*Catalogue()->FindLevel(1, 0));
    lift->SetCurrentOrder(order);
    lift->SetCar(true);
    const engine::Handle<CarSelector> first = lift->Car();
    lift->SetCar(true);
    // Equal handles mean the second SetCar left the first car in place instead of building
    // another.
    EXPECT_EQ(lift->Car(), first);

    // A record longer than the car: the rest is ignored; IsSet false hides a part.
    Elevator::SerializableDetailsList record;
    for (DetailView* part : first->Details()) record.details.push_back({part->GetDetailData(), true});
    record.details[1].IsSet = false;
    // One entry more than the car has parts, to reach past the end of its part list.
    record.details.push_back(record.details[0]);
    W().Prefs().SetString(PartStateKey(*order), engine::JsonUtility::ToJson(record));
    lift->LoadDetails(*first);
    EXPECT_FALSE(first->Details()[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(first->Details()[1]->IsSet);
}

// A failed build leaves the order on the lift, so the lift still counts as taken and the order can
// still be found there.
TEST_F(OneLift, AMissingCarKeyLeavesTheLiftEmptyWithItsOrder) {
    LoadGarage();
    auto order = std::make_shared<Order>(1, "no_such_car", "", std::vector<Detail>{{"hood", EBreak::Repair, false}},
                                         CarTypeEnum::None);
    engine::LogCapture log;
    Lift(0)->SetCurrentOrder(order);
    Lift(0)->SetCar(true);
    EXPECT_FALSE(Lift(0)->HasCar());
    EXPECT_EQ(Lift(0)->CurrentOrder(), order);
    EXPECT_TRUE(log.ContainsError("Elevator: не найден CarEntry для ключа no_such_car"));
}

TEST_F(OneLift, APlatformCloseToItsPointArrivesAtOnceAndTheSelectionFollowsTheCrosshair) {
    LoadGarage();
    Elevator* lift = Lift(0);
    // 0.15 above the lower point, inside the mover's 0.2 limit.
    lift->contante.Target->SetLocalPosition(lift->contante.PointDown + glm::vec3(0.f, 0.15f, 0.f));
    bool done = false;
    // The lift and the flag are passed as parameters because a coroutine copies those into its own
    // frame. Captures would live in the temporary lambda, which is gone once this statement ends.
    W().Routines().Run([](Elevator* l, bool* flag) -> engine::Routine {
        co_await l->MoveDownWithSound();
        *flag = true;
    }(lift, &done));
    EXPECT_TRUE(done) << "within 0.2 of the point the mover completes without a frame";

    std::vector<int> selected;
    auto sub = lift->SelectElevator.Subscribe([&](int id) { selected.push_back(id); });
    lift->SetCurrentOrder(Catalogue()->FindLevel(1, 0));
    SelectLift(0);
    EXPECT_TRUE(lift->IsNotif());
    SelectLift(3);  // locked, and another lift: lift 0 keeps its flag
    EXPECT_TRUE(lift->IsNotif());
    EXPECT_FALSE(Lift(3)->IsNotif());
    // Aiming at nothing is raised as a null target and clears the flag.
    InputCallback::SelectPointer().Raise(nullptr);
    EXPECT_FALSE(lift->IsNotif());
    // One entry: lift 0 reported its selection once and did not report again when the aim moved
    // away.
    EXPECT_EQ(selected, std::vector<int>{0});
}

}  // namespace
}  // namespace game
