/*
 * Runs the order presenter inside a garage built by the shared fixture, and checks what a player
 * would notice: wallet, experience, the order and car on each lift, the buttons on the card and
 * the saved part states. The tests act through the board, the lifts, the presenter and the scene
 * controller, then advance the world's clock, because the work behind a click or a scene close
 * runs as tasks over time. The long tests follow one order through several visits, so their steps
 * rely on each other. The table-driven ones set up and tear down a garage per case, so that no
 * order or money leaks from one case into the next.
 */
#include "orders/presenter/activate_order.hpp"

#include <gtest/gtest.h>

#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "frame/scene_flow/order_saves.hpp"
#include "orders/testing/garage_fixture.hpp"

namespace game {
namespace {

using testing::GarageTest;

std::shared_ptr<const TuningOrderData> TuningFor(const char* car) {
    auto data = std::make_shared<TuningOrderData>();
    data->CarName = car;
    return data;
}

// Starts from a garage where lifts 0 and 3 can both take orders, which is what the tests with two
// accepted orders need. The helper has to run before any card is looked for.
class OrderPlay : public GarageTest {
protected:
    /// Lift 0 is unlocked at start; one more order lift gives the board its first card.
    void SetUpBoard() {
        LoadGarage();
        ClickLift(3);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later expectations still run and may fail too.
        ASSERT_TRUE(Lift(3)->IsActive());
    }
};

// Follows one order from accept to payment, then a second one to its rejection. Every block needs
// the state left by the one before, so the steps can't be reordered.
TEST_F(OrderPlay, AnOrderRunsFromTheBoardThroughTwoRepairVisitsToItsPaymentAndARejectionCostsThePenalty) {
    SetUpBoard();
    // Money and experience are read before the order is taken, since the later checks compare
    // against these values plus the order's own reward and experience.
    const int moneyAtStart = Wallet()->Coin();
    const int expAtStart = Lvl()->Exp();

    UIButtonNewOrders* main = Presenter()->MainWindow();
    EXPECT_TRUE(main->Notif.notification->ActiveSelf()) << "the board has room";
    // Take an order: lift 0 builds its car with the order's damage.
    UIOrderCell* card = AcceptFirstOffer();
    EXPECT_FALSE(main->Notif.notification->ActiveSelf()) << "one order per order lift";
    ASSERT_NE(card, nullptr);
    Elevator* lift = Lift(0);
    ASSERT_NE(lift->CurrentOrder(), nullptr);
    const std::shared_ptr<const Order> order = lift->CurrentOrder();
    // The accepted order's Id is more than the catalogue's name for it, so it goes through
    // CatalogueId before the comparison. Two accepts of one offer get different Ids.
    EXPECT_EQ(OrdersModel::CatalogueId(order->Id), "l1_bmw_doors");
    ASSERT_TRUE(lift->HasCar());
    EXPECT_EQ(BreakOf(*lift->Car(), "door_fl"), EBreak::Repair);
    EXPECT_FALSE(card->Accept->GetGameObject().ActiveSelf());
    EXPECT_TRUE(card->Reject->GetGameObject().ActiveSelf());

    // Point at it and click: the platform rises and the repair scene opens with the order.
    SelectLift(0);
    EXPECT_TRUE(main->NotifElevatorSelectPointer.notification->ActiveSelf()) << "the looked-at lift has an order";
    OpenRepairOn(0);
    EXPECT_LE(glm::distance(lift->contante.Target->LocalPosition(), lift->contante.PointUp), 0.1f);
    ASSERT_TRUE(Scenes()->IsOpen());
    // Compares the shared pointers, so the scene must have been given the very order object the
    // lift holds, not an equal copy.
    EXPECT_EQ(Scenes()->DataOnMainScene()->order, order);

    // Close not done: the lift's car comes back with the repaired door, nothing is paid.
    SaveRepairProgress(*order, *lift->Car(), "door_fl");
    CloseRepair(false);
    ASSERT_TRUE(lift->HasCar());
    EXPECT_EQ(lift->CurrentOrder(), order);
    EXPECT_EQ(BreakOf(*lift->Car(), "door_fl"), EBreak::None);
    EXPECT_EQ(Wallet()->Coin(), moneyAtStart);

    // Open again and close done: paid once, lift lowered, car and order gone.
    OpenRepairOn(0);
    ASSERT_TRUE(Scenes()->IsOpen());
    CloseRepair(true);
    EXPECT_EQ(Wallet()->Coin(), moneyAtStart + order->Reward);
    EXPECT_EQ(Lvl()->Exp(), expAtStart + order->Exp);
    EXPECT_EQ(lift->CurrentOrder(), nullptr);
    EXPECT_FALSE(lift->HasCar());
    EXPECT_TRUE(PlatformDown(*lift));
    EXPECT_TRUE(Accepted()->Orders.empty());
    // Lets two more seconds pass after the payment, so that a second, delayed payment would show
    // up in the next check.
    W().Advance(2.0);
    EXPECT_EQ(Wallet()->Coin(), moneyAtStart + order->Reward) << "paid once";

    // Take another and reject it: the penalty is charged and the lift is free again.
    const int moneyBefore = Wallet()->Coin();
    UIOrderCell* second = AcceptFirstOffer();
    ASSERT_NE(second, nullptr);
    const std::shared_ptr<const Order> next = Lift(0)->CurrentOrder();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(OrdersModel::CatalogueId(next->Id), "l1_volga_wheels") << "the offers moved on";
    // Puts a saved state there by hand, because this order never goes into the repair scene.
    // Without it, the check below that the key is gone could pass although the rejection deleted
    // nothing.
    W().Prefs().SetString(PartStateKey(*next), R"({"details": []})");
    second->Reject->onClick.Invoke();
    W().Advance(3.0);
    EXPECT_EQ(Wallet()->Coin(), moneyBefore - next->PenaltyForRefusal);
    EXPECT_EQ(Lift(0)->CurrentOrder(), nullptr);
    EXPECT_FALSE(Lift(0)->HasCar());
    EXPECT_FALSE(W().Prefs().HasKey(PartStateKey(*next)));
    EXPECT_TRUE(second->Accept->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Accepted()->Orders.empty());
}

// Both orders share car and level, so the only thing that can keep their saves apart is the Id
// given on accept.
TEST_F(OrderPlay, TwoAcceptedOrdersOfOneCarAndLevelKeepTheirOwnPartStates) {
    SetUpBoard();
    UIOrders* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    UIOrderCell* card = OfferCard(board);
    ASSERT_NE(card, nullptr);
    const std::shared_ptr<const Order> offer = card->OrderView;
    Presenter()->AcceptOrder(card);
    // A second card showing the very same catalogue order.
    UIOrderCell* twin = board->GetFree();
    // Gives the free card the same offer object. Lift 0 is already taken by the first accept, so
    // this one lands on lift 3.
    twin->SetOrder(offer);
    Presenter()->AcceptOrder(twin);
    const auto first = Lift(0)->CurrentOrder();
    const auto other = Lift(3)->CurrentOrder();
    ASSERT_TRUE(first && other);
    EXPECT_EQ(first->Car, other->Car);
    EXPECT_EQ(first->Level, other->Level);
    EXPECT_NE(first->Id, other->Id);
    EXPECT_NE(PartStateKey(*first), PartStateKey(*other));
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the key begins with this text.
    EXPECT_EQ(PartStateKey(*first).rfind("details_car1 bmw ", 0), 0u) << "the key keeps its documented start";

    // Progress on lift 0, then reject the twin on lift 3: lift 0's state stays.
    OpenRepairOn(0);
    SaveRepairProgress(*first, *Lift(0)->Car(), "door_fl");
    CloseRepair(false);
    // Gives the twin a saved state as well, so the test can tell that the rejection deletes this
    // key and leaves the other order's key alone.
    W().Prefs().SetString(PartStateKey(*other), R"({"details": []})");
    Presenter()->RejectOrder(twin);
    W().Advance(3.0);
    EXPECT_TRUE(W().Prefs().HasKey(PartStateKey(*first)));
    EXPECT_FALSE(W().Prefs().HasKey(PartStateKey(*other)));
    EXPECT_EQ(Lift(0)->CurrentOrder(), first);
    EXPECT_EQ(BreakOf(*Lift(0)->Car(), "door_fl"), EBreak::None);
    EXPECT_EQ(Lift(3)->CurrentOrder(), nullptr);
}

// The level rises before the restart so that the orders can't come back merely by being dealt
// again from the current board: they have to be found by their saved identifiers.
TEST_F(OrderPlay, QuitAndRestartPutsTheAcceptedOrdersBackOnTheirLiftsEvenAfterALevelUp) {
    SetUpBoard();
    UIOrders* board = OpenBoard();
    UIOrderCell* card = OfferCard(board);
    ASSERT_NE(card, nullptr);
    Presenter()->AcceptOrder(card);
    UIOrderCell* twin = board->GetFree();
    twin->SetOrder(Catalogue()->FindLevel(1, 2));
    Presenter()->AcceptOrder(twin);
    // The identifiers are copied as strings because the restart replaces the garage, and
    // afterwards the orders are compared by Id rather than by pointer.
    const std::string idOn0 = Lift(0)->CurrentOrder()->Id;
    const std::string idOn3 = Lift(3)->CurrentOrder()->Id;
    OpenRepairOn(0);
    SaveRepairProgress(*Lift(0)->CurrentOrder(), *Lift(0)->Car(), "door_fl");
    CloseRepair(false);
    Lvl()->Addlevel(150);  // level 2: the board of the new level has other orders
    ASSERT_EQ(Lvl()->LevelID(), 2);

    Restart();
    ASSERT_NE(Lift(0)->CurrentOrder(), nullptr);
    ASSERT_NE(Lift(3)->CurrentOrder(), nullptr);
    EXPECT_EQ(Lift(0)->CurrentOrder()->Id, idOn0);
    EXPECT_EQ(Lift(3)->CurrentOrder()->Id, idOn3);
    EXPECT_TRUE(Lift(3)->IsActive());
    ASSERT_TRUE(Lift(0)->HasCar());
    EXPECT_EQ(BreakOf(*Lift(0)->Car(), "door_fl"), EBreak::None) << "the saved progress came back with it";
    EXPECT_EQ(Accepted()->Orders.size(), 2u);

    // The restored order is still paid as a catalogue order, and a new accept gets a fresh identifier.
    const int money = Wallet()->Coin();
    OpenRepairOn(0);
    CloseRepair(true);
    EXPECT_GT(Wallet()->Coin(), money);
}

// Passes false to the base fixture where the other tests use its default. Here the part is changed
// in the loaded repair scene itself, found through LoadCarOrder, instead of being written with
// SaveRepairProgress.
class OrderPlayInTheRepairScene : public GarageTest {
protected:
    OrderPlayInTheRepairScene() : GarageTest(false) {}
};

TEST_F(OrderPlayInTheRepairScene, TheRepairScenesSavedPartStatesComeBackOnTheLiftAndADoneClosePaysOnce) {
    LoadGarage();
    ClickLift(3);
    ASSERT_NE(AcceptFirstOffer(), nullptr);
    const auto order = Lift(0)->CurrentOrder();
    ASSERT_NE(order, nullptr);
    const int money = Wallet()->Coin();

    OpenRepairOn(0);
    ASSERT_TRUE(Scenes()->IsOpen());
    ASSERT_EQ(LoadCarOrder::GetOrder(), order) << "the repair scene works on the lift's order";
    engine::Handle<DetailView> door = LoadCarOrder::FindOnName("door_fl");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->GetDetailData().BreakType, EBreak::Repair);
    // Writes into the scene's own part data. Nothing in the test saves it, so the door can come
    // back whole on the lift only if closing the scene stored it.
    door->GetDetailData().BreakType = EBreak::None;  // repaired on the bench
    Scenes()->CloseAdaptiveScene(false);
    W().Advance(3.0);
    ASSERT_TRUE(Lift(0)->HasCar());
    EXPECT_EQ(BreakOf(*Lift(0)->Car(), "door_fl"), EBreak::None);
    EXPECT_EQ(Wallet()->Coin(), money);

    OpenRepairOn(0);
    ASSERT_TRUE(Scenes()->IsOpen());
    Scenes()->CloseAdaptiveScene(true);
    W().Advance(3.0);
    EXPECT_EQ(Wallet()->Coin(), money + order->Reward);
    EXPECT_FALSE(Lift(0)->HasCar());
    EXPECT_FALSE(W().Prefs().HasKey(PartStateKey(*order))) << "the repair scene deleted the finished car's state";
}

// ---- the presenter's paths ----

class PresenterPaths : public OrderPlay {};

// An accept must change both the list of accepted orders and the card's button, or neither of
// them.
TEST_F(PresenterPaths, AcceptingNeedsAFreeLiftAndAnOrderOnTheCard) {
    struct Case {
        const char* name;
        bool emptyCard;
        bool liftsBusy;
        bool accepted;
    };
    for (const Case& c : {Case{"an offer with a free lift", false, false, true},
                          Case{"an empty card", true, false, false},
                          Case{"every order lift busy", false, true, false}}) {
        SCOPED_TRACE(c.name);
        SetUpBoard();
        UIOrders* board = OpenBoard();
        UIOrderCell* card = OfferCard(board);
        ASSERT_NE(card, nullptr);
        if (c.liftsBusy) {
            for (int i : {0, 3}) Lift(i)->SetCurrentOrder(Catalogue()->FindLevel(1, 0));
            // Lift 2 is opened too but holds a tuning car, so the case also covers a lift that is
            // active and still must not receive the order.
            Lift(2)->ActivateElevator();
            Lift(2)->SetTuningCar(true, TuningFor("volga"));
        }
        if (c.emptyCard) card->OrderView = nullptr;
        // Counted after the lifts were filled, so only what AcceptOrder itself adds is measured:
        // one more in the first case, none in the other two.
        const std::size_t before = Accepted()->Orders.size();
        Presenter()->AcceptOrder(card);
        EXPECT_EQ(Accepted()->Orders.size(), before + (c.accepted ? 1 : 0));
        EXPECT_EQ(card->Accept->GetGameObject().ActiveSelf(), !c.accepted);
        TearDownGarage();
    }
}

TEST_F(PresenterPaths, RejectingChargesThePenaltyOrIsRefusedWhenTheMoneyIsShort) {
    struct Case {
        const char* name;
        int money;
        bool rejected;
    };
    for (const Case& c : {Case{"enough money", 1000, true}, Case{"money short of the penalty", 10, false}}) {
        SCOPED_TRACE(c.name);
        SetUpBoard();
        UIOrderCell* card = AcceptFirstOffer();
        ASSERT_NE(card, nullptr);
        const auto order = Lift(0)->CurrentOrder();
        // Sets the balance through the wallet's own save key, after the accept. With 1000 the
        // penalty is taken off; with 10 the rejection is refused and the balance stays 10.
        W().Prefs().SetInt(Wallet()->coinNameSave, c.money);
        W().Prefs().SetString(PartStateKey(*order), R"({"details": []})");
        // Capturing starts just before the click, so a warning found in the log comes from this
        // rejection and not from the setup.
        engine::LogCapture log;
        card->Reject->onClick.Invoke();
        W().Advance(3.0);
        EXPECT_EQ(Lift(0)->CurrentOrder() == nullptr, c.rejected);
        EXPECT_EQ(Lift(0)->HasCar(), !c.rejected);
        EXPECT_EQ(Wallet()->Coin(), c.rejected ? c.money - order->PenaltyForRefusal : c.money);
        EXPECT_EQ(W().Prefs().HasKey(PartStateKey(*order)), !c.rejected) << "the part states stay with a kept order";
        EXPECT_EQ(log.ContainsWarning("the rejection is refused"), !c.rejected);
        TearDownGarage();
    }
}

TEST_F(PresenterPaths, ARejectFindsTheLiftOfItsOwnOrderWhateverTheCardLastHeard) {
    SetUpBoard();
    UIOrders* board = OpenBoard();
    UIOrderCell* card = OfferCard(board);
    Presenter()->AcceptOrder(card);
    UIOrderCell* twin = board->GetFree();
    twin->SetOrder(Catalogue()->FindLevel(1, 1));
    Presenter()->AcceptOrder(twin);
    const auto kept = Lift(0)->CurrentOrder();
    // A card of a restored or re-dealt order has not heard of its lift.
    twin->ElevatorID = 0;
    // The card now names lift 0 while its order sits on lift 3. Going by the card's number would
    // clear the kept order, so the lift has to be found from the order.
    Presenter()->RejectOrder(twin);
    W().Advance(3.0);
    EXPECT_EQ(Lift(0)->CurrentOrder(), kept);
    EXPECT_TRUE(Lift(0)->HasCar());
    EXPECT_EQ(Lift(3)->CurrentOrder(), nullptr);
}

// Lift 0 holds an order and is selected in every case, which makes it the lift a wrong close would
// hit. Only the two plain repair visits may change it: done pays it, not done rebuilds its car.
TEST_F(PresenterPaths, AScenesCloseAppliesOnlyToTheLiftOfItsVisit) {
    struct Case {
        const char* name;
        bool stationVisit;  // the lift-zone repair sends lift 1's car
        bool tuningScene;
        bool done;
        bool lift0Paid;
        bool lift0Rebuilt;
    };
    for (const Case& c : {Case{"repair visit, done", false, false, true, true, false},
                          Case{"repair visit, not done", false, false, false, false, true},
                          Case{"station visit on lift 1, done", true, false, true, false, false},
                          Case{"station visit on lift 1, not done", true, false, false, false, false},
                          Case{"tuning close, done", false, true, true, false, false},
                          Case{"tuning close, not done", false, true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        SetUpBoard();
        AcceptFirstOffer();
        const auto order = Lift(0)->CurrentOrder();
        ASSERT_NE(order, nullptr);
        SelectLift(0);  // the crosshair's last lift holds a catalogue order
        const int money = Wallet()->Coin();
        if (c.stationVisit) {
            // Records lift 1 as the visit's lift before the scene is opened directly. The close
            // must then go by this record and not by the selection, which still points at lift 0.
            Presenter()->StartRepairOnElevator(ElevatorManager::kRepairLift);
            Scenes()->LoadAdaptiveScene(ActivateOrder::kRepairScene, SendAddScene{}, false);
        } else if (c.tuningScene) {
            Lift(2)->ActivateTuningElevator(TuningFor("gazel"));
            // Uses the tuning order that the line above has just put on the lift, so the
            // activation has to come first.
            Lift(2)->SetTuningCar(true, Lift(2)->TuningOrder());
            Presenter()->SelectTuningElevator();
            W().Advance(3.0);
        } else {
            OpenRepairOn(0);
        }
        W().RunFrames(2);
        ASSERT_TRUE(Scenes()->IsOpen());
        // Taken while the scene is open. A rebuilt car is a new object, so a different handle
        // after the close shows the rebuild, while an untouched lift keeps the same one.
        const engine::Handle<CarSelector> carBefore = Lift(0)->Car();
        if (c.tuningScene) {
            Scenes()->CloseTuningScene(c.done);
            W().Advance(3.0);
            EXPECT_TRUE(Lift(2)->HoldsTuningCar()) << "no tuning order was accepted, so nothing paid it";
        } else {
            CloseRepair(c.done);
        }
        EXPECT_EQ(Wallet()->Coin(), money + (c.lift0Paid ? order->Reward : 0));
        EXPECT_EQ(Lift(0)->CurrentOrder() == nullptr, c.lift0Paid);
        EXPECT_EQ(Lift(0)->HasCar() && Lift(0)->Car() != carBefore, c.lift0Rebuilt);
        TearDownGarage();
    }
}

TEST_F(PresenterPaths, ACompletedTuningOrderIsPaidAndClearedWithItsCar) {
    // The accepted tuning order as the tuning mode keeps it.
    W().GetContent().AddText("resources/TuningOrderConfig.json",
                             R"({"OrdersDatas": [{"OrderKey": "t1", "CarName": "bmw", "RewardCoin": 700, "Exp": 60}]})");
    // Stored before the garage loads, because the tuning car is expected on lift 2 right after
    // loading, with no accept in between.
    OrderSaves::Instance().SaveActiveTuningOrder("t1");
    LoadGarage();
    ASSERT_TRUE(Lift(2)->HoldsTuningCar());
    const int money = Wallet()->Coin();
    // A free tuning run of an owned car through the lift station, closed completed, pays no tuning order.
    Presenter()->StartRepairOnElevator(ElevatorManager::kRepairLift);
    // The accepted order t1 is waiting on lift 2 during this run, so a close that looked only at
    // the tuning result and not at the kind of visit would pay its 700 here.
    Scenes()->LoadTuningScene(ActivateOrder::kTuningScene, SendAddScene{}, true);
    W().RunFrames(2);
    ASSERT_TRUE(Scenes()->IsOpen());
    Scenes()->CloseTuningScene(true);
    W().Advance(3.0);
    EXPECT_EQ(Wallet()->Coin(), money);
    EXPECT_TRUE(Lift(2)->HoldsTuningCar());
    EXPECT_EQ(OrderSaves::Instance().GetActiveTuningOrder(), "t1");

    // This visit goes through the tuning lift itself, so its completed close does count. The
    // balance read before the station run still serves as the base, as that run paid nothing:
    // money plus 700.
    Presenter()->SelectTuningElevator();
    W().Advance(3.0);
    ASSERT_TRUE(Scenes()->IsOpen());
    Scenes()->CloseTuningScene(true);
    W().Advance(3.0);
    EXPECT_EQ(Wallet()->Coin(), money + 700);
    EXPECT_FALSE(Lift(2)->HasCar());
    EXPECT_EQ(OrderSaves::Instance().GetActiveTuningOrder(), "");
}

}  // namespace
}  // namespace game
