#pragma once
// The game's main road as one script, played through a player's hands only:
// keys, the mouse pointer and its buttons, frame by frame. The same script
// drives the headless world (the engine's scripted input) and the window
// (real SDL events); the hands decide how an input reaches the game. The
// script reads the game's state to find where to click (rectangles, camera
// projections of parts and bolts, strip slots) and to check what happened,
// but never calls the game to move it on.
//
// The road: a first launch lands in the tutorial, whose first stages are
// clicked through before the player gets into his car and drives off; the
// second launch goes through the menu and the loading screen to the garage,
// where the player finishes the tutorial, takes an order at the board, opens
// the repair scene at the lift holding its car, repairs every broken part
// through the pointer (unscrew, bench or shop, fit, screw) and closes it done;
// then he drives his own car onto the lift station and repairs it there. A
// third launch finds all of it as it was left.
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <iterator>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/bolt.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/camera_repair_select.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/raycast_car_repair.hpp"
#include "cars/repair/repair_cell.hpp"
#include "cars/repair/repair_view.hpp"
#include "cars/repair/shop_cell.hpp"
#include "cars/repair/ui_car_repair.hpp"
#include "cars/repair/ui_shop.hpp"
#include "cars/root/car_selector.hpp"
#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/player/first_person_player.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/key.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/testing/pointer_drag.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/persistence/unique_id.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/utilities/touch_utils.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"
#include "orders/board/orders_model.hpp"
#include "orders/board/ui_order_cell.hpp"
#include "orders/clock/day_controller.hpp"
#include "orders/lifts/elevator.hpp"
#include "orders/quests/quest_manager.hpp"
#include "orders/quests/quest_panels.hpp"
#include "orders/station/car_lift_interaction.hpp"
#include "orders/station/elevator_car_detector.hpp"
#include "orders/station/tuning_manager.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "player/inventory/cell_action.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game::testing {

/// What a player does with his hands, one frame at a time. Screen points are
/// in the interface's coordinates: pixels, origin bottom-left.
class Hands {
public:
    virtual ~Hands() = default;
    virtual void PressKey(engine::Key key) = 0;
    virtual void ReleaseKey(engine::Key key) = 0;
    virtual void MoveMouse(glm::vec2 screen) = 0;
    /// 0 left, 1 right.
    virtual void PressMouse(int button) = 0;
    virtual void ReleaseMouse(int button) = 0;
    /// One frame of the game.
    virtual void Frame() = 0;
    /// A picture of this step; hands without a screen ignore it.
    virtual void Shot(std::string_view /*name*/) {}
    /// Quits the game and starts it again on the same saved data.
    virtual void Relaunch() = 0;
    virtual engine::World& World() = 0;
};

/// Hands on the headless world: the engine's scripted input, frames of 1/60 s.
class HeadlessHands final : public Hands {
public:
    HeadlessHands(engine::testing::HeadlessWorld& hw, glm::vec2 screen) : _hw(hw), _screen(screen) { Attach(); }

    void PressKey(engine::Key key) override { _input->Press(key); }
    void ReleaseKey(engine::Key key) override { _input->Release(key); }
    void MoveMouse(glm::vec2 screen) override { _input->MoveMouse(screen); }
    void PressMouse(int button) override { _input->PressMouse(button); }
    void ReleaseMouse(int button) override { _input->ReleaseMouse(button); }
    void Frame() override { _hw.GetWorld().Frame(1.0 / 60.0); }
    void Relaunch() override {
        _input.reset();
        _hw.Restart();
        Attach();
    }
    engine::World& World() override { return _hw.GetWorld(); }

private:
    void Attach() {
        _hw.GetWorld().Input().SetScreenSize(glm::ivec2(_screen));
        _input = std::make_unique<engine::ScriptedInput>(_hw.GetWorld().Input());
    }
    engine::testing::HeadlessWorld& _hw;
    glm::vec2 _screen;
    std::unique_ptr<engine::ScriptedInput> _input;
};

/// What the road saw, for the checks after a relaunch.
struct RoadRecord {
    int money = 0;
    int level = 0;
    int exp = 0;
    double clockSeconds = 0.0;
    int questIndex = 0;
    int questCount = 0;
    std::string ownedCarId;
    glm::vec3 ownedCarAt{0.f};
    /// The order repaired and paid; empty when a fault left it unfinished.
    std::string orderId;
    /// The order a fault left unfinished on its lift; empty when none.
    std::string openOrderId;
    /// The owned car left the station repaired.
    bool ownedCarSound = false;
};

class MainRoadScript {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit MainRoadScript(Hands& hands) : _hands(hands) {}

    /// The whole road: three launches. A repair that a fault of the game leaves the
    /// player no way through is left unfinished, as a player would leave it, and the
    /// road goes on, so the checks after it still run; the test then fails, naming every such fault.
    void Play() {
        ASSERT_NO_FATAL_FAILURE(FirstLaunchInTheTutorial());
        _hands.Relaunch();
        ASSERT_NO_FATAL_FAILURE(SecondLaunchThroughTheMenu());
        ASSERT_NO_FATAL_FAILURE(FinishTheTutorial());
        ASSERT_NO_FATAL_FAILURE(TakeAnOrderAndRepairIt());
        ASSERT_NO_FATAL_FAILURE(RepairTheOwnedCarOnTheStation());
        _hands.Relaunch();
        ASSERT_NO_FATAL_FAILURE(ThirdLaunchFindsItAsItWasLeft());
        if (Blocked()) {
            std::string all;
            for (const std::string& f : _faults) all += (all.empty() ? "" : "; ") + f;
            ADD_FAILURE() << "the road met a fault of the game it could not get through: " << all;
        }
    }

    /// Some fault of the game left the player no way through a step.
    bool Blocked() const { return !_faults.empty(); }
    /// The fault that stopped the last repair; empty when it went through.
    const std::string& Fault() const { return _fault; }

    // --- The launches ---------------------------------------------------------

    void FirstLaunchInTheTutorial() {
        engine::LogCapture log;
        ASSERT_NO_FATAL_FAILURE(Launch());
        ASSERT_EQ(W().GetActiveScene().Name(), "Tutorial") << "a first launch lands in the tutorial";
        Shot("01_tutorial");
        auto* tutorial = W().FindObjectOfType<TutorialManager>();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->currentStageIndex, 0);
        // Through the first stages with the panel's Next button, up to the one
        // that asks the player to get into his car.
        while (tutorial->currentStageIndex < 4) {
            const int before = tutorial->currentStageIndex;
            ASSERT_NO_FATAL_FAILURE(ClickOn("Canvas/Interface/Main Panels/Tutorial Panel/Tutorial Next"));
            ASSERT_EQ(tutorial->currentStageIndex, before + 1) << "Next moves the tutorial on";
        }
        auto* kit = W().FindObjectOfType<Kobal_EnterExitPlayer>();
        engine::GameObject* bmw = W().Find("BMW");
        ASSERT_TRUE(kit && bmw);
        // Look down a little, walk up to the car, get in.
        Look({0.f, -100.f});
        Hold(engine::Key::W);
        const bool reached = Until([&] { return kit->targetVehicle.Get() != nullptr; }, 4.0);
        Let(engine::Key::W);
        ASSERT_TRUE(reached) << "walking with W brings the car within reach";
        Seconds(0.2);
        Tap(engine::Key::E);
        Seconds(0.3);
        ASSERT_NE(kit->inVehicle.Get(), nullptr) << "E gets in";
        EXPECT_EQ(tutorial->currentStageIndex, 5) << "getting in finishes the tutorial's stage 4";
        Shot("02_tutorial_in_the_car");
        // Off the parking place and out again.
        auto* car = bmw->GetComponent<Torqa_CarController>();
        ASSERT_NE(car, nullptr);
        Hold(engine::Key::W);
        Seconds(2.0);
        Let(engine::Key::W);
        ASSERT_NO_FATAL_FAILURE(StopAndGetOut(*kit, *car));
        _stageReached = tutorial->currentStageIndex;
        ExpectNoErrors(log);
    }

    void SecondLaunchThroughTheMenu() {
        engine::LogCapture log;
        ASSERT_NO_FATAL_FAILURE(Launch());
        ASSERT_EQ(W().GetActiveScene().Name(), "Start") << "a later launch shows the menu";
        Shot("03_menu");
        ASSERT_NO_FATAL_FAILURE(ClickOn("Canvas/Main Menu/Menu Panel/Play"));
        Seconds(1.0);
        Shot("04_loading");
        ASSERT_TRUE(Until([&] { return W().GetActiveScene().Name() == "Garage"; }, 15.0)) << "the loading screen ends";
        Seconds(1.0);
        auto* tutorial = W().FindObjectOfType<TutorialManager>();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->currentStageIndex, _stageReached) << "the tutorial resumes where it was";
        ExpectNoErrors(log);
    }

    /// The rest of the garage's tutorial, read and clicked through with Next:
    /// quests count only for a player past it.
    void FinishTheTutorial() {
        engine::LogCapture log;
        auto* tutorial = W().FindObjectOfType<TutorialManager>();
        ASSERT_NE(tutorial, nullptr);
        for (int guard = 0; guard < 40 && !tutorial->IsComplete(); ++guard)
            ASSERT_NO_FATAL_FAILURE(ClickOn("Canvas/Interface/Main Panels/Tutorial Panel/Tutorial Next"));
        ASSERT_TRUE(tutorial->IsComplete()) << "the garage's tutorial ends";
        Seconds(0.5);
        Shot("05_garage");
        ExpectNoErrors(log);
    }

    void TakeAnOrderAndRepairIt() {
        engine::LogCapture log;
        auto* player = W().FindObjectOfType<FirstPersonPlayer>();
        ASSERT_NE(player, nullptr);
        // A level-1 garage has one order lift open and the board offers an order
        // for each further lift unlocked: walk to the last lift and unlock it with
        // the action button.
        ASSERT_NO_FATAL_FAILURE(WalkTo({7.5f, 3.2f}));
        ASSERT_NO_FATAL_FAILURE(Face({7.5f, 1.0f, 8.0f}));
        Elevator* lastLift = LiftNamed("Lift 3");
        ASSERT_NE(lastLift, nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickOn("Canvas/Interface/Main Panels/ButtonSelect"));
        Seconds(0.5);
        EXPECT_TRUE(lastLift->IsActive()) << "the action button unlocks the lift the crosshair points at";

        engine::Button* open = ShownButton("Open");
        ASSERT_NE(open, nullptr) << "the board's button";
        ASSERT_NO_FATAL_FAILURE(ClickOn(*open));
        Seconds(0.3);
        engine::Button* accept = ShownButton("Accept");
        ASSERT_NE(accept, nullptr) << "the board offers an order";
        Shot("06_board");
        ASSERT_NO_FATAL_FAILURE(ClickOn(*accept));
        Seconds(3.0);
        Elevator* lift = nullptr;
        for (Elevator* e : W().FindObjectsOfType<Elevator>())
            if (e->CurrentOrder()) lift = e;
        ASSERT_NE(lift, nullptr) << "the accepted order went onto a lift";
        ASSERT_TRUE(lift->HasCar()) << "with its car";
        const std::shared_ptr<const Order> order = lift->CurrentOrder();
        _record.orderId = order->Id;
        engine::Button* close = ShownButton("CloseScreen");
        ASSERT_NE(close, nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickOn(*close));

        // Along the lifts to the one holding the order, point at it and press Repair.
        const glm::vec3 liftAt = lift->GetTransform().Position();
        ASSERT_NO_FATAL_FAILURE(WalkTo({liftAt.x, 3.2f}));
        ASSERT_NO_FATAL_FAILURE(Face(liftAt + glm::vec3(0.f, 1.0f, 0.f)));
        Seconds(0.3);
        Shot("07_lifted_car");
        const int moneyBefore = Coins::Instance()->Coin();
        Level* level = Level::Instance();
        ASSERT_NE(level, nullptr);
        const int levelBefore = level->LevelID();
        const int expBefore = level->Exp();
        const double clockBefore = Clock().totalElapsedSeconds;
        engine::Button* repair = ShownButton("RepairOpen");
        ASSERT_NE(repair, nullptr) << "the board's Repair button";
        ASSERT_NO_FATAL_FAILURE(ClickOn(*repair));
        ASSERT_TRUE(Until([&] { return LoadCarOrder::instance().Get() != nullptr; }, 8.0)) << "the repair scene opens";
        Seconds(0.5);
        ASSERT_EQ(LoadCarOrder::GetOrder(), order) << "for the order's car";
        Shot("08_repair_scene");

        ASSERT_NO_FATAL_FAILURE(RepairEveryBreakdown(order->Breakdowns));
        if (!_fault.empty()) {
            // Left unfinished: the order and its car stay on the lift.
            ASSERT_NO_FATAL_FAILURE(ExitRepair(false));
            ASSERT_TRUE(Until([&] { return lift->CurrentOrder() == order && lift->HasCar(); }, 4.0))
                << "an unfinished order stays on its lift with its car";
            _record.openOrderId = order->Id;
            _record.orderId.clear();
            Shot("13_left_unfinished");
            ExpectNoErrors(log);
            return;
        }
        const int beforeExit = Coins::Instance()->Coin();
        ASSERT_NO_FATAL_FAILURE(ExitRepair(true));
        ASSERT_TRUE(Until([&] { return lift->CurrentOrder() == nullptr && !lift->HasCar(); }, 8.0))
            << "the lift comes down empty";
        Seconds(0.5);
        EXPECT_EQ(Coins::Instance()->Coin(), beforeExit + order->Reward) << "the order's reward is paid";
        EXPECT_LT(moneyBefore - beforeExit, order->Reward) << "the parts cost less than the order pays";
        if (level->LevelID() == levelBefore) {
            EXPECT_EQ(level->Exp(), expBefore + order->Exp) << "the order's experience";
        } else {
            EXPECT_GT(level->LevelID(), levelBefore) << "the order's experience raised the level";
        }
        EXPECT_GT(Clock().totalElapsedSeconds, clockBefore) << "the working day went on";
        Shot("13_paid");
        ExpectNoErrors(log);
    }

    void RepairTheOwnedCarOnTheStation() {
        engine::LogCapture log;
        _fault.clear();
        QuestManager* quests = QuestManager::Instance();
        ASSERT_NE(quests, nullptr);
        const int questIndex = quests->CurrentQuestIndex();
        const int questCount = quests->GetActiveQuest() ? quests->GetActiveQuest()->currentCount : 0;
        auto* kit = W().FindObjectOfType<Kobal_EnterExitPlayer>();
        engine::GameObject* bmw = W().Find("BMW");
        auto* station = W().FindObjectOfType<CarLiftInteraction>();
        auto* zone = W().FindObjectOfType<ElevatorCarDetector>();
        TuningManager* manager = TuningManager::Instance();
        ASSERT_TRUE(kit && bmw && station && zone && manager);
        auto* car = bmw->GetComponent<Torqa_CarController>();
        ASSERT_NE(car, nullptr);
        _record.ownedCarId = bmw->GetComponent<UniqueID>()->id;

        // To the car and in.
        const glm::vec3 carAt = bmw->GetTransform().Position();
        ASSERT_NO_FATAL_FAILURE(WalkTo({-1.f, 0.f}));
        ASSERT_NO_FATAL_FAILURE(
            WalkTo({carAt.x, carAt.z}, [&] { return kit->targetVehicle.Get() != nullptr; }, carAt.y + 0.5f));
        Tap(engine::Key::E);
        Seconds(0.3);
        ASSERT_NE(kit->inVehicle.Get(), nullptr) << "E gets in";
        // Round the workshop's right side and onto the station, its zone entered from the front.
        const glm::vec3 zoneAt = zone->GetTransform().Position();
        ASSERT_NO_FATAL_FAILURE(DriveTo(*bmw, *car, {zoneAt.x, zoneAt.z - 9.f}, 2.5f, false));
        ASSERT_NO_FATAL_FAILURE(DriveTo(*bmw, *car, {zoneAt.x, zoneAt.z}, 0.8f, true));
        ASSERT_TRUE(Until([&] { return zone->IsInZone(bmw); }, 1.0)) << "the car stands in the station's zone";
        ASSERT_NO_FATAL_FAILURE(StopAndGetOut(*kit, *car));
        Shot("14_station");

        // Look at the car: the zone offers to pick it; the station then offers the lift.
        ASSERT_NO_FATAL_FAILURE(Face(bmw->GetTransform().Position() + glm::vec3(0.f, 0.6f, 0.f)));
        ASSERT_TRUE(Until([&] { return zone->LookedCar() != nullptr; }, 1.0)) << "the zone sees the looked-at car";
        ASSERT_NO_FATAL_FAILURE(ClickOn(*zone->selectButton.Get()));
        ASSERT_EQ(zone->LastCar(), bmw) << "picked";
        engine::Button* lift = station->interactButton.Get();
        ASSERT_TRUE(lift && lift->GetGameObject().ActiveInHierarchy()) << "the station offers its lift";
        ASSERT_NO_FATAL_FAILURE(ClickOn(*lift));
        ASSERT_TRUE(Until([&] { return manager->liftActionPanel.Get()->ActiveInHierarchy(); }, 4.0))
            << "after the camera flight the station asks what to do";
        Seconds(0.2);
        Shot("15_station_panel");
        ASSERT_NO_FATAL_FAILURE(OpenStationRepair(*manager));
        std::shared_ptr<const Order> order = LoadCarOrder::GetOrder();
        ASSERT_NE(order, nullptr);
        Shot("16_station_repair");
        if (order->Breakdowns.empty()) {
            // A sound car has nothing to repair and a repair of nothing counts for no quest:
            // the player takes the hood off, leaves unfinished, and the station's next
            // repair finds the hood missing.
            DetailView* hood = LoadCarOrder::FindOnName("hood").Get();
            ASSERT_NE(hood, nullptr);
            ASSERT_NO_FATAL_FAILURE(TakeOff(*hood));
            // Still sound when a fault kept the hood on.
            ASSERT_NO_FATAL_FAILURE(ExitRepair(!_fault.empty()));
            ASSERT_TRUE(Until([&] { return manager->liftActionPanel.Get()->ActiveInHierarchy(); }, 4.0))
                << "back at the station's choice";
            if (_fault.empty()) {
                ASSERT_NO_FATAL_FAILURE(OpenStationRepair(*manager));
                order = LoadCarOrder::GetOrder();
                ASSERT_NE(order, nullptr);
                const std::vector<Detail> missingHood = {{"hood", EBreak::None, true}};
                EXPECT_EQ(order->Breakdowns, missingHood) << "the station sees what was left undone";
            }
        }
        if (_fault.empty()) {
            ASSERT_NO_FATAL_FAILURE(RepairEveryBreakdown(order->Breakdowns));
            ASSERT_NO_FATAL_FAILURE(ExitRepair(_fault.empty()));
            Seconds(1.0);
        }
        if (_fault.empty()) {
            const bool questMoved = quests->CurrentQuestIndex() > questIndex ||
                                    (quests->GetActiveQuest() && quests->GetActiveQuest()->currentCount > questCount);
            EXPECT_TRUE(questMoved) << "the repair quest moved on";
        }
        EXPECT_FALSE(TuningCarStorage::LoadDetails_OwnedCar(_record.ownedCarId).empty()) << "the car's fitting is kept";
        _record.ownedCarSound = _fault.empty();

        // Return: the car rolls off the station.
        ASSERT_TRUE(Until([&] { return manager->liftActionPanel.Get()->ActiveInHierarchy(); }, 4.0));
        ASSERT_NO_FATAL_FAILURE(ClickOn(*manager->returnButton.Get()));
        ASSERT_TRUE(Until([&] { return !station->IsBusy() && station->CurrentCar() == nullptr; }, 8.0));
        Seconds(1.0);
        Shot("17_returned");
        _record.ownedCarAt = bmw->GetTransform().Position();
        Level* level = Level::Instance();
        _record.money = Coins::Instance()->Coin();
        _record.level = level->LevelID();
        _record.exp = level->Exp();
        _record.clockSeconds = Clock().totalElapsedSeconds;
        _record.questIndex = quests->CurrentQuestIndex();
        _record.questCount = quests->GetActiveQuest() ? quests->GetActiveQuest()->currentCount : 0;
        ExpectNoErrors(log);
    }

    void ThirdLaunchFindsItAsItWasLeft() {
        engine::LogCapture log;
        ASSERT_NO_FATAL_FAILURE(Launch());
        ASSERT_EQ(W().GetActiveScene().Name(), "Start");
        ASSERT_NO_FATAL_FAILURE(ClickOn("Canvas/Main Menu/Menu Panel/Play"));
        ASSERT_TRUE(Until([&] { return W().GetActiveScene().Name() == "Garage"; }, 15.0));
        Seconds(1.5);
        Shot("18_restored");
        ASSERT_NE(Coins::Instance(), nullptr);
        EXPECT_EQ(Coins::Instance()->Coin(), _record.money) << "the money";
        Level* level = Level::Instance();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->LevelID(), _record.level);
        EXPECT_EQ(level->Exp(), _record.exp) << "the experience";
        EXPECT_GE(Clock().totalElapsedSeconds, _record.clockSeconds) << "the clock goes on from where it stood";
        EXPECT_LT(Clock().totalElapsedSeconds, _record.clockSeconds + 30.0);
        QuestManager* quests = QuestManager::Instance();
        ASSERT_NE(quests, nullptr);
        EXPECT_EQ(quests->CurrentQuestIndex(), _record.questIndex) << "the quest chain";
        ASSERT_NE(quests->GetActiveQuest(), nullptr);
        EXPECT_EQ(quests->GetActiveQuest()->currentCount, _record.questCount);
        engine::GameObject* bmw = OwnedCar(_record.ownedCarId);
        ASSERT_NE(bmw, nullptr);
        EXPECT_LT(glm::distance(bmw->GetTransform().Position(), _record.ownedCarAt), 0.5f) << "the car where it was left";
        auto* selector = bmw->GetComponentInChildren<CarSelector>(true);
        ASSERT_NE(selector, nullptr);
        const auto fitting = TuningCarStorage::LoadDetails_OwnedCar(_record.ownedCarId);
        EXPECT_FALSE(fitting.empty()) << "the car's fitting was kept";
        for (const auto& part : fitting) {
            DetailView* view = selector->FindDetail(part.DetailBreak.Detail);
            ASSERT_NE(view, nullptr) << part.DetailBreak.Detail;
            EXPECT_EQ(view->GetGameObject().ActiveSelf(), part.IsSet) << part.DetailBreak.Detail << " as it was left";
            if (_record.ownedCarSound) {
                EXPECT_EQ(part.DetailBreak.BreakType, EBreak::None) << part.DetailBreak.Detail << " kept sound";
                EXPECT_TRUE(part.IsSet) << part.DetailBreak.Detail << " kept on";
            }
        }
        for (Elevator* e : W().FindObjectsOfType<Elevator>()) {
            const std::string held = e->CurrentOrder() ? e->CurrentOrder()->Id : std::string();
            if (!_record.orderId.empty()) {
                EXPECT_NE(held, _record.orderId) << "the finished order stays off " << e->GetGameObject().Name();
            }
            if (!_record.openOrderId.empty() && held == _record.openOrderId) {
                EXPECT_TRUE(e->HasCar()) << "the unfinished order's car is back on its lift";
                _record.openOrderId.clear();
            }
        }
        EXPECT_TRUE(_record.openOrderId.empty()) << "the unfinished order is back on a lift";
        // The board goes on to the level's next order.
        engine::Button* open = ShownButton("Open");
        ASSERT_NE(open, nullptr) << "the board's button";
        ASSERT_NO_FATAL_FAILURE(ClickOn(*open));
        Seconds(0.3);
        Shot("19_board_again");
        for (UIOrderCell* card : W().FindObjectsOfType<UIOrderCell>()) {
            if (!card->GetGameObject().ActiveInHierarchy() || !card->OrderView) continue;
            if (!_record.orderId.empty()) {
                EXPECT_NE(OrdersModel::CatalogueId(card->OrderView->Id), OrdersModel::CatalogueId(_record.orderId))
                    << "the finished order is not offered again";
            }
        }
        engine::Button* close = ShownButton("CloseScreen");
        ASSERT_NE(close, nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickOn(*close));
        ExpectNoErrors(log);
    }

    const RoadRecord& Record() const { return _record; }

    // --- The repair scene through the pointer -----------------------------------

    /// Each broken part mended or replaced, each missing one bought, all fitted.
    void RepairEveryBreakdown(const std::vector<Detail>& breakdowns) {
        _fault.clear();
        for (const Detail& d : breakdowns) {
            SCOPED_TRACE(d.PlaceDetail);
            DetailView* part = LoadCarOrder::FindOnName(d.PlaceDetail).Get();
            ASSERT_NE(part, nullptr);
            if (!d.Missing && part->IsSet) {
                ASSERT_NO_FATAL_FAILURE(TakeOff(*part));
                if (!_fault.empty()) return;
            }
            if (!d.Missing && d.Breakdown == EBreak::Repair) {
                ASSERT_NO_FATAL_FAILURE(MendOnTheBench(d.PlaceDetail));
            } else if ((d.Missing && SlotOf(d.PlaceDetail, EBreak::None) < 0) || d.Breakdown == EBreak::Replacement) {
                // A missing part the strip holds sound goes straight back on; else the shop has it.
                ASSERT_NO_FATAL_FAILURE(Buy(d.PlaceDetail));
            }
            ASSERT_NO_FATAL_FAILURE(Fit(*part));
            if (!_fault.empty()) return;
        }
        Seconds(0.3);
        EXPECT_TRUE(LoadCarOrder::IsDone()) << "every part fitted and sound";
        Shot("12_fitted");
    }

    /// The station panel's Repair, and the repair scene it opens.
    void OpenStationRepair(TuningManager& manager) {
        ASSERT_NO_FATAL_FAILURE(ClickOn(*manager.repairButton.Get()));
        ASSERT_TRUE(Until([&] { return LoadCarOrder::instance().Get() != nullptr; }, 8.0)) << "the repair scene opens";
        Seconds(0.5);
    }

    /// Clicks the part and, for a bolted one, its bolts one by one, till it lies in the strip.
    void TakeOff(DetailView& part) {
        const std::string id = part.GetDetailData().Detail;
        ASSERT_NO_FATAL_FAILURE(ShowLayerOf(part));
        std::optional<glm::vec2> at;
        ASSERT_NO_FATAL_FAILURE(FindOnCar(part, at));
        if (!at) {
            Block(id + " shows to the pointer from no side the car turns to: the player cannot take it off");
            return;
        }
        ASSERT_NO_FATAL_FAILURE(ClickAt(*at));
        if (part.GetDismantling() == EDismantling::UnscrewIt && part.HasBolts()) {
            ASSERT_NO_FATAL_FAILURE(ClickBolts(part));
            if (!_fault.empty()) return;
        }
        ASSERT_TRUE(Until([&] { return !part.IsSet && SlotOf(id, std::nullopt) >= 0; }, 6.0))
            << id << " comes off into the strip";
        ASSERT_TRUE(Until([&] { return !CameraMoving(); }, 4.0));
        Seconds(0.3);
        // A replacement part shows the shop's tutorial once; its button leads on.
        if (RepairView* view = RepairView::Instance().Get()) {
            if (engine::GameObject* panel = view->ShopTutorialPanel.Get(); panel && panel->ActiveInHierarchy()) {
                Shot("09_shop_tutorial");
                engine::Button* ok = panel->GetComponentInChildren<engine::Button>();
                ASSERT_NE(ok, nullptr);
                ASSERT_NO_FATAL_FAILURE(ClickOn(*ok));
                Seconds(0.5);
                if (UIShop* shop = W().FindObjectOfType<UIShop>(); shop && shop->GetGameObject().ActiveInHierarchy()) {
                    ASSERT_NO_FATAL_FAILURE(ClickOn(*shop->Close.Get()));
                }
            }
        }
        Shot("09_unscrewed");
    }

    /// The broken part from the strip onto the bench; it comes back mended.
    void MendOnTheBench(const std::string& id) {
        auto* bench = W().FindObjectOfType<RepairCell>();
        ASSERT_NE(bench, nullptr);
        const int slot = SlotOf(id, EBreak::Repair);
        ASSERT_GE(slot, 0) << id << " lies broken in the strip";
        const int money = Coins::Instance()->Coin();
        ASSERT_NO_FATAL_FAILURE(Drag(SlotCentre(slot), Centre(bench->GetTransform())));
        ASSERT_TRUE(bench->cell && bench->cell->Name == id) << "the bench takes the part";
        EXPECT_LT(Coins::Instance()->Coin(), money) << "the bench charges for the work";
        Seconds(0.5);
        Shot("10_bench");
        ASSERT_TRUE(Until([&] { return SlotOf(id, EBreak::None) >= 0; }, bench->timeRepair + 3.0))
            << id << " comes back mended";
    }

    /// A new part from the shop window; it lies in the strip.
    void Buy(const std::string& id) {
        auto* carUI = W().FindObjectOfType<UICarRepair>();
        ASSERT_NE(carUI, nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickOn(*carUI->ShopOpen.Get()));
        Seconds(0.5);
        UIShop* shop = W().FindObjectOfType<UIShop>();
        ASSERT_TRUE(shop && shop->GetGameObject().ActiveInHierarchy()) << "the shop window opens";
        // The part's list, through its tab when another list is shown.
        const std::pair<engine::Transform*, const char*> lists[] = {{shop->bodyParent.Get(), "Tab Body"},
                                                                     {shop->transmissionParent.Get(), "Tab Transmission"},
                                                                     {shop->engineParent.Get(), "Tab Engine"}};
        ShopCell* cell = nullptr;
        const char* tab = nullptr;
        for (const auto& [list, tabName] : lists)
            for (engine::GameObject* go : UIShop::CellsOf(list))
                if (auto* c = go->GetComponent<ShopCell>(); c && c->DetailKey() == id) {
                    cell = c;
                    tab = tabName;
                }
        ASSERT_NE(cell, nullptr) << "the shop sells " << id;
        if (!cell->GetGameObject().ActiveInHierarchy()) {
            engine::Button* tabButton = nullptr;
            for (engine::Button* b : shop->GetGameObject().GetComponentsInChildren<engine::Button>())
                if (b->GetGameObject().Name() == tab) tabButton = b;
            ASSERT_NE(tabButton, nullptr) << "the shop's " << tab;
            ASSERT_NO_FATAL_FAILURE(ClickOn(*tabButton));
            Seconds(0.3);
        }
        ASSERT_TRUE(cell->GetGameObject().ActiveInHierarchy()) << "the shop shows " << id;
        Shot("11_shop");
        const int money = Coins::Instance()->Coin();
        ASSERT_NO_FATAL_FAILURE(ClickOn(*cell->Pay.Get()));
        EXPECT_LT(Coins::Instance()->Coin(), money) << "paid for";
        ASSERT_GE(SlotOf(id, EBreak::None), 0) << "the bought " << id << " lies in the strip";
        ASSERT_NO_FATAL_FAILURE(ClickOn(*shop->Close.Get()));
        Seconds(0.5);
        ASSERT_FALSE(shop->GetGameObject().ActiveInHierarchy()) << "the shop closes";
    }

    /// Once the camera has flown to the part's working pose, each of its bolts in turn.
    void ClickBolts(DetailView& part) {
        const std::string id = part.GetDetailData().Detail;
        ASSERT_TRUE(Until([&] { return BoltModeReady(); }, 4.0)) << id << ": the camera flies to the part's bolts";
        for (const auto& bolt : part.GetBolts()) {
            if (!bolt) continue;
            const std::optional<glm::vec2> at = PixelOn(*bolt, bolt->GetTransform().Position(), 8, 1, false);
            if (!at) {
                const glm::vec2 c = ProjectToScreen(bolt->GetTransform().Position());
                Block("a bolt of " + id + " is hidden from the pointer near " + std::to_string(int(c.x)) + "," +
                      std::to_string(int(c.y)) + " as the part's working camera pose shows it: the player cannot click it");
                return;
            }
            if (!Reachable(*at, id)) return;
            ASSERT_NO_FATAL_FAILURE(ClickAt(*at));
            Seconds(0.1);
        }
    }

    /// The sound part from the strip onto the car and, for a bolted one, screwed on.
    void Fit(DetailView& part) {
        const std::string id = part.GetDetailData().Detail;
        const int slot = SlotOf(id, EBreak::None);
        ASSERT_GE(slot, 0) << "a sound " << id << " lies in the strip";
        ASSERT_NO_FATAL_FAILURE(ShowLayerOf(part));
        ASSERT_NO_FATAL_FAILURE(Drag(SlotCentre(slot), ScreenSize() * 0.5f));
        Seconds(0.3);
        if (part.GetDismantling() == EDismantling::UnscrewIt && part.HasBolts() && !part.IsSet) {
            ASSERT_NO_FATAL_FAILURE(ClickBolts(part));
            if (!_fault.empty()) return;
        }
        ASSERT_TRUE(Until([&] { return part.IsSet; }, 6.0)) << id << " is fitted";
        EXPECT_EQ(part.GetDetailData().BreakType, EBreak::None);
        ASSERT_TRUE(Until([&] { return !CameraMoving(); }, 4.0));
        Seconds(0.3);
    }

    /// The repair window's exit; `done` is what the scene must report.
    void ExitRepair(bool done) {
        // Out of bolt mode first, with its Back button, to the car window. Back waits for
        // no turning bolt, so the player presses it again until it takes.
        if (RepairView* view = RepairView::Instance().Get();
            view && view->BoltPanel && view->BoltPanel->ActiveInHierarchy() && view->CancelButton) {
            for (int press = 0; press < 4 && !(view->GameUi && view->GameUi->ActiveInHierarchy()); ++press) {
                ASSERT_NO_FATAL_FAILURE(ClickOn(*view->CancelButton.Get()));
                Until([&] { return !CameraMoving() && view->GameUi && view->GameUi->ActiveInHierarchy(); }, 1.0);
            }
            ASSERT_TRUE(view->GameUi && view->GameUi->ActiveInHierarchy()) << "Back leaves bolt mode";
            ASSERT_TRUE(Until([&] { return !CameraMoving(); }, 4.0));
        }
        auto* carUI = W().FindObjectOfType<UICarRepair>();
        ASSERT_NE(carUI, nullptr);
        if (done) {
            EXPECT_TRUE(carUI->done->ActiveInHierarchy()) << "the status sign says done";
        }
        std::vector<AdaptiveSceneController::SceneResult> results;
        auto sub = AdaptiveSceneController::Instance()->OnSceneClosed.Subscribe(
            [&](AdaptiveSceneController::SceneResult r) { results.push_back(r); });
        ASSERT_NO_FATAL_FAILURE(ClickOn(*carUI->ExitRepair.Get()));
        ASSERT_TRUE(Until([&] { return !results.empty(); }, 2.0)) << "the exit closes the scene";
        EXPECT_EQ(results[0], std::optional<bool>(done));
        Seconds(0.5);
        EXPECT_FALSE(W().GetSceneByName("Repair").IsLoaded());
    }

private:
    engine::World& W() { return _hands.World(); }

    // --- Time ------------------------------------------------------------------

    void Seconds(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) _hands.Frame();
    }
    /// Frames until `done` holds, at most `seconds` of game time; whether it held.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            _hands.Frame();
        }
        return done();
    }

    // --- Pictures --------------------------------------------------------------------

    /// A picture of this step; a step seen again gets its count ("09_unscrewed_2").
    void Shot(const std::string& name) {
        const int seen = ++_shots[name];
        _hands.Shot(seen == 1 ? name : name + "_" + std::to_string(seen));
    }

    // --- Keys and pointer ---------------------------------------------------------

    void Hold(engine::Key key) { _hands.PressKey(key); }
    void Let(engine::Key key) { _hands.ReleaseKey(key); }
    void Tap(engine::Key key) {
        _hands.PressKey(key);
        _hands.Frame();
        _hands.ReleaseKey(key);
        _hands.Frame();
    }
    void ClickAt(glm::vec2 screen) {
        _hands.MoveMouse(screen);
        _mouse = screen;
        _hands.Frame();
        _hands.PressMouse(0);
        _hands.Frame();
        _hands.ReleaseMouse(0);
        _hands.Frame();
        _hands.Frame();
    }
    void ClickOn(const engine::Transform& rect) {
        const glm::vec2 at = Centre(rect);
        const glm::vec2 screen = ScreenSize();
        ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < screen.x && at.y < screen.y)
            << rect.GetGameObject().Name() << " is off the screen at " << at.x << "," << at.y;
        ClickAt(at);
    }
    void ClickOn(const engine::Component& control) { ClickOn(control.GetTransform()); }
    void ClickOn(const char* path) {
        engine::GameObject* go = W().Find(path);
        ASSERT_TRUE(go && go->ActiveInHierarchy()) << path << " is shown";
        ClickOn(go->GetTransform());
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        engine::testing::DragPointer(_hands, [&] { _hands.Frame(); }, from, to);
        _mouse = to;
    }
    /// Holds the right button and moves the mouse by `delta`: the first-person look.
    void Look(glm::vec2 delta) {
        const glm::vec2 centre = ScreenSize() * 0.5f;
        _hands.MoveMouse(centre);
        _hands.Frame();
        _hands.PressMouse(1);
        _hands.Frame();
        _hands.MoveMouse(centre + delta);
        _hands.Frame();
        _hands.ReleaseMouse(1);
        _hands.Frame();
        _hands.MoveMouse(centre);
        _hands.Frame();
        _mouse = centre;
    }

    // --- Walking, looking, driving -------------------------------------------------

    engine::Transform* Eye() {
        engine::Camera* main = engine::Camera::Main(W());
        return main ? &main->GetTransform() : nullptr;
    }
    static float SignedYaw(glm::vec3 from, glm::vec3 to) {
        const float a = std::atan2(from.x, from.z);
        const float b = std::atan2(to.x, to.z);
        float d = b - a;
        while (d > 3.14159265f) d -= 6.2831853f;
        while (d < -3.14159265f) d += 6.2831853f;
        return d;
    }
    /// Turns the view onto `point` by mouse looks, a step at a time as a player corrects his aim.
    void Face(glm::vec3 point) {
        for (int step = 0; step < 30; ++step) {
            engine::Transform* eye = Eye();
            ASSERT_NE(eye, nullptr) << "a camera to look through";
            const glm::vec3 forward = eye->Forward();
            const glm::vec3 to = point - eye->Position();
            const float yaw = SignedYaw(forward, to);
            const float pitch = std::atan2(to.y, glm::length(glm::vec2(to.x, to.z))) -
                                std::atan2(forward.y, glm::length(glm::vec2(forward.x, forward.z)));
            if (std::abs(yaw) < 0.03f && std::abs(pitch) < 0.03f) return;
            // Look steps in pixels, kept small so the aim settles without overshooting.
            const float k = _lookPixelsPerRadian;
            const glm::vec2 delta{std::clamp(yaw * k, -150.f, 150.f), std::clamp(pitch * k, -150.f, 150.f)};
            Look(delta);
            const glm::vec3 after = eye->Forward();
            const float turned = SignedYaw(forward, after);
            // Learn the look's pixels per radian from the first real turn.
            if (std::abs(delta.x) > 10.f && std::abs(turned) > 0.01f && step < 3) {
                const float learned = std::abs(delta.x / turned);
                if (learned > 20.f && learned < 5000.f) _lookPixelsPerRadian = learned * 0.9f;
                if ((turned > 0) != (delta.x > 0)) _lookPixelsPerRadian = -_lookPixelsPerRadian;
            }
        }
        ADD_FAILURE() << "the view did not settle on the point";
    }
    /// Walks to `target` (ground x, z): faces it and holds W, correcting the aim as he goes.
    /// `lookY`: the height he looks at while walking (a car's body to reach it); eye height when unset.
    void WalkTo(glm::vec2 target, const std::function<bool()>& arrived = {}, std::optional<float> lookY = {}) {
        auto* player = W().FindObjectOfType<FirstPersonPlayer>();
        ASSERT_NE(player, nullptr);
        auto flat = [&] {
            const glm::vec3 p = player->GetTransform().Position();
            return glm::vec2(p.x, p.z);
        };
        for (int leg = 0; leg < 40; ++leg) {
            if (arrived ? arrived() : glm::distance(flat(), target) < 0.4f) return;
            const glm::vec3 eye = Eye()->Position();
            ASSERT_NO_FATAL_FAILURE(Face({target.x, lookY.value_or(eye.y), target.y}));
            Hold(engine::Key::W);
            const float start = glm::distance(flat(), target);
            Until([&] {
                return (arrived ? arrived() : glm::distance(flat(), target) < 0.4f) ||
                       glm::distance(flat(), target) < start - 3.f;
            }, 3.0);
            Let(engine::Key::W);
            Seconds(0.1);
        }
        ADD_FAILURE() << "the walk to " << target.x << "," << target.y << " did not arrive";
    }
    /// Drives `car` to `target` (ground x, z) steering with A and D at a walking pace;
    /// `stop` brakes to a stand there.
    void DriveTo(engine::GameObject& body, Torqa_CarController& car, glm::vec2 target, float within, bool stop) {
        auto flat = [&] {
            const glm::vec3 p = body.GetTransform().Position();
            return glm::vec2(p.x, p.z);
        };
        bool left = false, right = false, gas = false;
        auto set = [&](engine::Key key, bool& held, bool want) {
            if (held == want) return;
            want ? Hold(key) : Let(key);
            held = want;
        };
        bool arrived = false;
        for (double t = 0; t < 40.0; t += kFrame) {
            const glm::vec2 to = target - flat();
            if (glm::length(to) < within) {
                arrived = true;
                break;
            }
            const float yaw = SignedYaw(body.GetTransform().Forward(), glm::vec3(to.x, 0.f, to.y));
            // The engine's right turns the same way as the transform's Right().
            const bool targetRight = glm::dot(glm::vec2(body.GetTransform().Right().x, body.GetTransform().Right().z),
                                              to) > 0.f;
            const bool steer = std::abs(yaw) > 0.05f;
            set(engine::Key::D, right, steer && targetRight);
            set(engine::Key::A, left, steer && !targetRight);
            const float pace = stop && glm::length(to) < 6.f ? 2.5f : 5.f;
            set(engine::Key::W, gas, car.speed < pace * 3.6f);
            _hands.Frame();
        }
        set(engine::Key::D, right, false);
        set(engine::Key::A, left, false);
        set(engine::Key::W, gas, false);
        ASSERT_TRUE(arrived) << "the drive to " << target.x << "," << target.y << " did not arrive";
        if (stop) {
            Hold(engine::Key::S);
            Until([&] { return car.speed < 0.5f; }, 5.0);
            Let(engine::Key::S);
        }
    }
    void StopAndGetOut(Kobal_EnterExitPlayer& kit, Torqa_CarController& car) {
        Hold(engine::Key::S);
        Until([&] { return car.speed < 2.0f; }, 5.0);
        Let(engine::Key::S);
        Seconds(1.0);
        Tap(engine::Key::F);
        Seconds(0.3);
        ASSERT_EQ(kit.inVehicle.Get(), nullptr) << "F gets out";
    }

    // --- Reading the screen ---------------------------------------------------------

    glm::vec2 ScreenSize() { return glm::vec2(W().Input().ScreenSize()); }
    static glm::vec2 Centre(const engine::Transform& t) {
        const auto corners = static_cast<const engine::RectTransform&>(t).GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    /// Where the repair scene's pointer camera shows a world point.
    glm::vec2 ProjectToScreen(glm::vec3 world) {
        auto* pointer = W().FindObjectOfType<RaycastCarRepair>();
        engine::Camera* camera = pointer && pointer->mainCamera ? pointer->mainCamera.Get() : engine::Camera::Main(W());
        return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(-1.f);
    }
    /// The current repair cannot go on: why, for the report at the road's end.
    void Block(std::string why) {
        _fault = why;
        _faults.push_back(std::move(why));
    }
    /// Some interface object takes the pointer at that screen point.
    static bool OverInterface(glm::vec2 at) { return TouchUtils::IsPointerOverUIObject(glm::vec3(at, 0.f), 0); }
    /// A bolt the pointer can click: on the screen and clear of the interface. A
    /// bolt the player cannot reach stops the road as a fault of the game.
    bool Reachable(glm::vec2 at, const std::string& part) {
        const glm::vec2 screen = ScreenSize();
        const bool onScreen = at.x > 0 && at.y > 0 && at.x < screen.x && at.y < screen.y;
        if (onScreen && !OverInterface(at)) return true;
        Block("a bolt of " + part + " lies " + (onScreen ? "under the interface" : "off the screen") + " at " +
              std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) +
              " as the part's working camera pose shows it: the player cannot unscrew it");
        return false;
    }
    /// A whole pixel of the screen that shows `target`, as the player's eye finds it:
    /// the nearest to `near`'s projection (within `radius` pixels, every `step`) whose
    /// pointer ray meets it (a bolt sits half in its part), and when `clearOfInterface`
    /// that no interface object covers. None when no such pixel does.
    std::optional<glm::vec2> PixelOn(const ITarget& target, glm::vec3 near, int radius, int step, bool clearOfInterface) {
        const glm::vec2 centre = ProjectToScreen(near);
        auto* pointer = W().FindObjectOfType<RaycastCarRepair>();
        engine::Camera* camera = pointer && pointer->mainCamera ? pointer->mainCamera.Get() : engine::Camera::Main(W());
        if (!camera) return std::nullopt;
        const glm::vec2 base = glm::round(centre);
        const float reach = pointer ? pointer->maxRayDistance : 100.f;
        for (int r = 0; r <= radius; r += step)
            for (int dy = -r; dy <= r; dy += std::max(step, 1))
                for (int dx = -r; dx <= r; dx += std::max(step, 1)) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const glm::vec2 at = base + glm::vec2(float(dx), float(dy));
                    if (ITarget::HitBy(W(), camera->ScreenPointToRay(at), reach) == &target &&
                        !(clearOfInterface && OverInterface(at)))
                        return at;
                }
        return std::nullopt;
    }
    /// A pixel showing the part; while none does, the car is turned a step with the pointer.
    void FindOnCar(const DetailView& part, std::optional<glm::vec2>& at) {
        for (int turn = 0; turn < 16; ++turn) {
            at = PixelOn(part, part.GetTransform().Position(), 120, 3, true);
            if (at) return;
            ASSERT_NO_FATAL_FAILURE(TurnTheCar());
        }
    }
    /// A left drag across the screen from a point that shows none of the car: the car turns.
    void TurnTheCar() {
        const glm::vec2 screen = ScreenSize();
        auto* pointer = W().FindObjectOfType<RaycastCarRepair>();
        engine::Camera* camera = pointer && pointer->mainCamera ? pointer->mainCamera.Get() : engine::Camera::Main(W());
        ASSERT_NE(camera, nullptr);
        for (glm::vec2 f : {glm::vec2(0.3f, 0.8f), glm::vec2(0.7f, 0.8f), glm::vec2(0.3f, 0.3f), glm::vec2(0.7f, 0.3f)}) {
            const glm::vec2 from = glm::round(screen * f);
            if (OverInterface(from)) continue;
            if (ITarget* hit = ITarget::HitBy(W(), camera->ScreenPointToRay(from), 100.f);
                dynamic_cast<DetailView*>(hit) || dynamic_cast<Bolt*>(hit))
                continue;
            Drag(from, from + glm::vec2(screen.x * 0.15f, 0.f));
            Seconds(0.2);
            return;
        }
        ADD_FAILURE() << "no free spot to turn the car from";
    }
    /// The car window's layer button of the part's layer (body, transmission, engine), when
    /// that layer is not the one shown.
    void ShowLayerOf(const DetailView& part) {
        auto* car = part.GetGameObject().GetComponentInParent<CarSelector>(true);
        auto* carUI = W().FindObjectOfType<UICarRepair>();
        ASSERT_TRUE(car && carUI);
        auto under = [&](const engine::Handle<engine::GameObject>& layer) {
            for (const engine::Transform* t = &part.GetTransform(); t; t = t->Parent())
                if (layer && &t->GetGameObject() == layer.Get()) return true;
            return false;
        };
        const std::pair<const engine::Handle<engine::GameObject>*, engine::Button*> layers[] = {
            {&car->LayerMain, carUI->SelectLayerMain.Get()},
            {&car->LayerMid, carUI->SelectLayerMid.Get()},
            {&car->LayerEnd, carUI->SelectLayerEnd.Get()}};
        const auto* mine = std::find_if(std::begin(layers), std::end(layers), [&](const auto& l) { return under(*l.first); });
        ASSERT_NE(mine, std::end(layers)) << part.GetGameObject().Name() << " lies in none of the car's layers";
        if (mine->first->Get()->ActiveInHierarchy()) return;
        ASSERT_NE(mine->second, nullptr) << "the car window's button of that layer";
        ASSERT_NO_FATAL_FAILURE(ClickOn(*mine->second));
        Seconds(0.5);
    }
    bool CameraMoving() {
        auto* cam = W().FindObjectOfType<CameraRepairSelect>();
        return cam && cam->IsMoving();
    }
    bool BoltModeReady() {
        RepairView* view = RepairView::Instance().Get();
        const bool panel = view && ((view->BoltPanel && view->BoltPanel->ActiveInHierarchy()) ||
                                    (view->BoltPanel_Repair && view->BoltPanel_Repair->ActiveInHierarchy()));
        return panel && !CameraMoving();
    }
    /// The strip slot holding that part (in that state, when given), or -1.
    int SlotOf(const std::string& key, std::optional<EBreak> state) {
        auto* strip = W().FindObjectOfType<ViewInventory>(true);
        if (!strip) return -1;
        for (int i = 0; i < strip->CellCount(); ++i) {
            auto* part = dynamic_cast<ViewCellNotifRepair*>(strip->Cell(i)->Resource());
            if (part && part->Name == key && part->DetailContent && (!state || part->DetailContent->BreakType == *state))
                return i;
        }
        return -1;
    }
    glm::vec2 SlotCentre(int slot) {
        auto* strip = W().FindObjectOfType<ViewInventory>(true);
        return Centre(strip->Cell(slot)->GetTransform());
    }
    /// The last shown button of that name (windows are copies of their templates).
    engine::Button* ShownButton(std::string_view name) {
        engine::Button* found = nullptr;
        for (engine::Button* b : W().FindObjectsOfType<engine::Button>())
            if (b->GetGameObject().Name() == name && b->GetGameObject().ActiveInHierarchy()) found = b;
        return found;
    }
    Elevator* LiftNamed(std::string_view prefix) {
        for (Elevator* e : W().FindObjectsOfType<Elevator>())
            if (e->GetGameObject().Name().rfind(prefix, 0) == 0) return e;
        return nullptr;
    }
    engine::GameObject* OwnedCar(const std::string& id) {
        engine::GameObject* found = nullptr;
        W().ForEachObject([&](engine::GameObject& go) {
            auto* uid = go.GetComponent<UniqueID>();
            if (!found && uid && uid->id == id && go.GetComponent<OwnedCarComponent>()) found = &go;
        });
        return found;
    }
    DayController& Clock() {
        auto* clock = W().FindObjectOfType<DayController>();
        EXPECT_NE(clock, nullptr);
        return *clock;
    }
    // --- The launch and the log -------------------------------------------------------

    /// The executable's start: scene 0 of the build list.
    void Launch() {
        ASSERT_TRUE(W().LoadScene(0));
        Seconds(0.4);
    }
    /// No error logged but the two the game logs at that level as news: the repair
    /// loader's "1" for each car it builds and the presenter's "BASE ORDER".
    void ExpectNoErrors(const engine::LogCapture& log) const {
        // The game's own news at error level, letter for letter (or their fixed beginnings).
        static const std::vector<std::string_view> news = {
            "1", "BASE ORDER", "ADD Detail", "Place", "PLACE DETAIL", "Pay", "Detele key car!!!", "Up Elevator"};
        static const std::vector<std::string_view> newsStarts = {
            "Allowed : ", "Key: ", "[InteractiveCell] OnEndDrag called! pointerId=", "DetailsCount: "};
        for (const auto& e : log.Entries()) {
            if (e.level != engine::LogLevel::Error) continue;
            const std::string_view text = e.text;
            const bool expected =
                std::find(news.begin(), news.end(), text) != news.end() ||
                std::any_of(newsStarts.begin(), newsStarts.end(), [&](std::string_view s) { return text.starts_with(s); });
            EXPECT_TRUE(expected) << "an error was logged: " << e.text;
        }
    }

    Hands& _hands;
    /// A fault of the game that blocks the road; empty while the road is open.
    std::string _fault;
    std::vector<std::string> _faults;
    std::map<std::string, int> _shots;
    glm::vec2 _mouse{0.f};
    float _lookPixelsPerRadian = 300.f;
    int _stageReached = -1;
    RoadRecord _record;
};

}  // namespace game::testing
