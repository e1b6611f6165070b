#pragma once
// A garage for the order tests: the wallet and level, the real lift set and
// order board templates and the real order and car catalogues, with a
// stand-in repair scene that the test closes itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/di/scene_context.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"
#include "frame/interface/input_callback.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"
#include "orders/board/orders_model.hpp"
#include "orders/board/ui_button_new_orders.hpp"
#include "orders/board/ui_orders.hpp"
#include "orders/lifts/elevator_manager.hpp"
#include "orders/model/part_state_key.hpp"
#include "orders/presenter/activate_order.hpp"

namespace game::testing {

inline const char* kGarageScene = R"({"objects": [
    {"id": 1, "name": "Game Services", "components": [
        {"type": "Coins", "fields": {"initCoin": 1000, "isGarage": true}},
        {"type": "Level", "fields": {"maxLevel": 10, "expOnLevel": [0, 100, 200, 350, 500, 700, 950, 1250, 1600, 2000]}}]},
    {"id": 2, "template": "garage_lifts"},
    {"id": 3, "template": "garage_board"}]})";
// The repair scene as far as these tests need it: the test writes the part
// states and closes the scene the way the repair scene does.
inline const char* kRepairStandIn = R"({"objects": [{"id": 1, "name": "Repair Stand-in"}]})";
inline const char* kTuningStandIn = R"({"objects": [{"id": 1, "name": "Tuning Stand-in"}]})";

class GarageTest : public ::testing::Test {
public:
    /// `standInScenes` false: the game's own repair and tuning scenes.
    explicit GarageTest(bool standInScenes = true) : _standIns(standInScenes) { Make(); }

    engine::World& W() { return _hw->GetWorld(); }

    /// A new game on a new data folder, every static reset: for the next case of a table.
    void TearDownGarage() {
        _hw.reset();
        engine::Statics::ResetAll();
        Make();
    }

    void LoadGarage() {
        engine::LogCapture log;
        W().LoadScene("GarageOrders");
        W().RunFrames(3);
        // The errors of the load say why, when the garage did not come up.
        std::string errors;
        for (const engine::LogEntry& e : log.Entries())
            if (e.level == engine::LogLevel::Error) errors += e.text + "\n";
        ASSERT_NE(Set(), nullptr) << errors;
        ASSERT_NE(Presenter(), nullptr) << errors;
    }
    void Restart() {
        _hw->Restart();
        RegisterGameComponents();
        LoadGarage();
    }

    ElevatorManager* Set() { return W().FindObjectOfType<ElevatorManager>(); }
    Elevator* Lift(int i) { return Set() ? Set()->SetFreeElevatorId(i) : nullptr; }
    Coins* Wallet() { return Coins::Instance(); }
    Level* Lvl() { return Level::Instance(); }
    engine::DiContainer* Container() {
        auto* context = W().FindObjectOfType<engine::SceneContext>(true);
        return context ? context->Container() : nullptr;
    }
    ActivateOrder* Presenter() { return Container() ? Container()->TryResolve<ActivateOrder>() : nullptr; }
    ActiveOrders* Accepted() { return Container() ? Container()->TryResolve<ActiveOrders>() : nullptr; }
    OrdersModel* Catalogue() { return Container() ? Container()->TryResolve<OrdersModel>() : nullptr; }
    AdaptiveSceneController* Scenes() { return AdaptiveSceneController::Instance(); }

    /// The board shown through the main window's Open button.
    UIOrders* OpenBoard() {
        UIButtonNewOrders* main = Presenter()->MainWindow();
        EXPECT_NE(main, nullptr);
        if (!main) return nullptr;
        main->Open->onClick.Invoke();
        return Presenter()->Board();
    }
    /// The first shown card with its Accept button visible.
    UIOrderCell* OfferCard(UIOrders* board) {
        for (const auto& handle : board->ActiveCells())
            if (UIOrderCell* cell = handle.Get(); cell && cell->Accept->GetGameObject().ActiveSelf()) return cell;
        return nullptr;
    }
    /// Opens the board and accepts its first offer; the card, or null when there is none.
    UIOrderCell* AcceptFirstOffer() {
        UIOrders* board = OpenBoard();
        EXPECT_NE(board, nullptr);
        UIOrderCell* card = board ? OfferCard(board) : nullptr;
        EXPECT_NE(card, nullptr);
        if (card) card->Accept->onClick.Invoke();
        return card;
    }
    /// Unlocks lift i by a crosshair click, as the player does.
    void ClickLift(int i) { InputCallback::ClickPointer().Raise(Lift(i)); }
    void SelectLift(int i) { InputCallback::SelectPointer().Raise(Lift(i)); }

    /// Points at lift i and clicks it, then waits for the platform and the repair scene.
    void OpenRepairOn(int i) {
        SelectLift(i);
        ClickLift(i);
        W().Advance(3.0);
        W().RunFrames(2);
    }
    /// What the repair scene writes as it unloads: the car's parts, with `repaired` mended.
    void SaveRepairProgress(const Order& order, CarSelector& car, const std::string& repaired) {
        Elevator::SerializableDetailsList record;
        for (DetailView* part : car.Details()) {
            Elevator::DetailsData data{part->GetDetailData(), part->IsSet};
            if (data.DetailBreak.Detail == repaired) data.DetailBreak.BreakType = EBreak::None;
            record.details.push_back(data);
        }
        W().Prefs().SetString(PartStateKey(order), engine::JsonUtility::ToJson(record));
    }
    /// Closes the repair scene; a done close deletes the part states first, as the repair scene does.
    void CloseRepair(bool done) {
        ASSERT_TRUE(Scenes() && Scenes()->IsOpen());
        if (done) {
            if (const auto& data = Scenes()->DataOnMainScene(); data && data->order)
                W().Prefs().DeleteKey(PartStateKey(*data->order));
        }
        Scenes()->CloseAdaptiveScene(done);
        W().Advance(3.0);
    }
    static EBreak BreakOf(CarSelector& car, const std::string& id) {
        DetailView* part = car.FindDetail(id);
        return part ? part->GetDetailData().BreakType : EBreak::None;
    }
    static bool PlatformDown(Elevator& lift) {
        return glm::distance(lift.contante.Target->LocalPosition(), lift.contante.PointDown) <= 0.2f;
    }

private:
    void Make() {
        _hw = std::make_unique<engine::testing::HeadlessWorld>(engine::testing::HeadlessOptions{true, false});
        RegisterGameComponents();
        _hw->AddScene("GarageOrders", kGarageScene);
        if (!_standIns) return;
        _hw->AddFile("scenes/repair.json", kRepairStandIn);
        _hw->AddFile("scenes/tuning.json", kTuningStandIn);
    }

    bool _standIns = true;
    std::unique_ptr<engine::testing::HeadlessWorld> _hw;
};

}  // namespace game::testing
