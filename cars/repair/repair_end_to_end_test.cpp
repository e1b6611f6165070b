// One whole repair in the scene as the game ships it, opened over a garage for
// a board order on the BMW and played only through the engine's pointer: a
// part unscrewed bolt by bolt, repaired on the bench, a broken one replaced
// from the shop, both fitted, and the scene left through the presenter.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/repair_cell.hpp"
#include "cars/repair/repair_scene_test_fixture.hpp"
#include "cars/repair/repair_view.hpp"
#include "cars/repair/shop_cell.hpp"
#include "cars/repair/ui_car_repair.hpp"
#include "cars/repair/ui_shop.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/wallet/coins.hpp"
#include "orders/model/part_state_key.hpp"
#include "player/inventory/cell_action.hpp"

namespace game::testing {
namespace {

class RepairEndToEnd : public RepairOverGarageTest {
protected:
    RepairEndToEnd() : RepairOverGarageTest(true), input(W().Input()) {
        engine::RegisterUiComponents();
        W().Input().SetScreenSize({1280, 720});
    }
    engine::ScriptedInput input;
};

TEST_F(RepairEndToEnd, ABoardOrderIsRepairedThroughThePointerAndItsLeftoversReachTheWarehouse) {
    OpenTestGarage();
    Prefs().SetInt(Coins::kFirstLaunchKey, 1);
    Prefs().SetInt("coins", 10);
    // A player past the shop's tutorial: its dimming panel would stand over the car.
    SaveLoad::SetInt(RepairView::kShopTutorialKey, 1);
    Coins* wallet = W().CreateObject("Wallet")->AddComponent<Coins>();
    // The hood can be mended, the left mirror only replaced.
    auto order = std::make_shared<Order>(
        4, "bmw", "ShopCar_bmw",
        std::vector<Detail>{{"hood", EBreak::Repair, false}, {"mirror_l", EBreak::Replacement, false}},
        CarTypeEnum::BMW);
    order->Id = "board-e2e";
    Open(order);

    auto* camera = W().Find("Repair Root/Repair Camera")->GetComponent<engine::Camera>();
    RepairView* view = RepairView::Instance().Get();
    auto* strip = W().FindObjectOfType<ViewInventory>(true);
    auto* bench = W().FindObjectOfType<RepairCell>(true);
    auto* carUI = W().FindObjectOfType<UICarRepair>();
    ASSERT_TRUE(camera && view && strip && bench && carUI);
    DetailView* hood = Part("hood");
    DetailView* mirror = Part("mirror_l");
    ASSERT_TRUE(hood && mirror);
    ASSERT_EQ(hood->GetCountBolt(), 4);

    // --- Pointer helpers: a click is move, press, release; a drag moves in four steps.
    auto centreOf = [](const engine::Transform& t) {
        auto corners = static_cast<const engine::RectTransform&>(t).GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    };
    auto clickAt = [&](glm::vec2 screen) { ClickPointer(W(), input, screen); };
    auto clickWorld = [&](glm::vec3 world) { clickAt(glm::vec2(camera->WorldToScreenPoint(world))); };
    auto clickPart = [&](DetailView* part) { clickWorld(part->GetTransform().Position()); };
    auto clickBolt = [&](int i) { clickWorld(hood->GetBolts()[static_cast<std::size_t>(i)]->GetTransform().Position()); };
    auto clickButton = [&](engine::Button* button) { clickAt(centreOf(button->GetTransform())); };
    auto drag = [&](glm::vec2 from, glm::vec2 to) { DragPointer(W(), input, from, to); };
    auto settle = [&] { W().Advance(1.6); };
    // The strip slot holding that part in that state, or -1.
    auto slotOf = [&](const std::string& key, EBreak state) {
        for (int i = 0; i < strip->CellCount(); ++i) {
            auto* part = dynamic_cast<ViewCellNotifRepair*>(strip->Cell(i)->Resource());
            if (part && part->Name == key && part->DetailContent && part->DetailContent->BreakType == state) return i;
        }
        return -1;
    };
    auto slotCentre = [&](int slot) { return centreOf(strip->Cell(slot)->GetTransform()); };
    const glm::vec2 overTheCar{640.f, 360.f};

    // Worked from above, so the hood's bolts face the camera.
    engine::GameObject* pose = W().CreateObject("Hood Pose");
    pose->GetTransform().SetPosition(hood->GetTransform().Position() + glm::vec3(0.f, 2.5f, -0.3f));
    pose->GetTransform().LookAt(hood->GetTransform().Position());
    hood->SetCameraTo(pose);

    // 1. Click the hood: bolt mode. Two bolts in quick succession with a repeated click
    //    on a turning one, then cancel while some bolts are still in.
    clickPart(hood);
    ASSERT_TRUE(view->BoltPanel->ActiveSelf()) << "bolt mode";
    settle();
    clickBolt(0);
    clickBolt(1);
    clickBolt(0);
    settle();
    EXPECT_EQ(hood->BoltCheck, 2);
    clickButton(view->CancelButton.Get());
    settle();
    EXPECT_TRUE(view->GameUi->ActiveSelf()) << "cancelled back to the overview";
    EXPECT_TRUE(hood->IsSet);

    // 2. Resume: the two remaining bolts drop the hood into the strip.
    clickPart(hood);
    settle();
    clickBolt(2);
    clickBolt(3);
    settle();
    EXPECT_FALSE(hood->IsSet);
    ASSERT_GE(slotOf("hood", EBreak::Repair), 0) << "the broken hood lies in the strip";

    // 3. The mirror has no bolts: one click takes it off.
    clickPart(mirror);
    settle();
    EXPECT_FALSE(mirror->IsSet);
    ASSERT_GE(slotOf("mirror_l", EBreak::Replacement), 0);

    // 4. The bench without the money: the hood goes back to the strip, the money stays.
    drag(slotCentre(slotOf("hood", EBreak::Repair)), centreOf(bench->GetTransform()));
    EXPECT_EQ(wallet->Coin(), 10);
    EXPECT_TRUE(bench->cell->Name.empty());
    ASSERT_GE(slotOf("hood", EBreak::Repair), 0) << "a refused part is back in the strip";

    // 5. With the money: repaired, it comes back intact.
    wallet->AddCoin(1000);
    drag(slotCentre(slotOf("hood", EBreak::Repair)), centreOf(bench->GetTransform()));
    EXPECT_LT(wallet->Coin(), 1010);
    EXPECT_EQ(bench->cell->Name, "hood");
    W().Advance(bench->timeRepair + 0.2);
    ASSERT_GE(slotOf("hood", EBreak::None), 0) << "the mended hood is back in the strip";

    // 6. Buy a new mirror in the shop.
    clickButton(carUI->ShopOpen.Get());
    W().Advance(0.5);
    auto* shop = W().FindObjectOfType<UIShop>();
    ASSERT_NE(shop, nullptr);
    ShopCell* mirrorCell = nullptr;
    for (engine::Transform* list : {shop->bodyParent.Get(), shop->transmissionParent.Get(), shop->engineParent.Get()})
        for (engine::GameObject* go : UIShop::CellsOf(list))
            if (auto* cell = go->GetComponent<ShopCell>(); cell && cell->DetailKey() == "mirror_l") mirrorCell = cell;
    ASSERT_NE(mirrorCell, nullptr);
    const int beforeBuying = wallet->Coin();
    // The whole body list is on screen: the mirror's buy button takes a click.
    const glm::vec2 buyAt = centreOf(mirrorCell->Pay->GetTransform());
    EXPECT_TRUE(buyAt.x > 0 && buyAt.x < 1280 && buyAt.y > 0 && buyAt.y < 720) << buyAt.x << "," << buyAt.y;
    clickButton(mirrorCell->Pay.Get());
    EXPECT_LT(wallet->Coin(), beforeBuying);
    ASSERT_GE(slotOf("mirror_l", EBreak::None), 0) << "the bought mirror lies in the strip";
    clickButton(shop->Close.Get());
    W().Advance(0.5);
    ASSERT_FALSE(shop->GetGameObject().ActiveInHierarchy()) << "the shop closed";

    // 7. Drag the mended hood onto the car and screw it on.
    drag(slotCentre(slotOf("hood", EBreak::None)), overTheCar);
    EXPECT_TRUE(hood->GetGameObject().ActiveSelf()) << "placed on the car";
    settle();
    for (int i = 0; i < 4; ++i) clickBolt(i);
    settle();
    EXPECT_TRUE(hood->IsSet);
    EXPECT_EQ(hood->GetDetailData().BreakType, EBreak::None);

    // 8. Drag the new mirror on: no bolts, fitted at once.
    drag(slotCentre(slotOf("mirror_l", EBreak::None)), overTheCar);
    settle();
    EXPECT_TRUE(mirror->IsSet);
    EXPECT_EQ(mirror->GetDetailData().BreakType, EBreak::None);

    // 9. "Done", and out through the presenter.
    EXPECT_TRUE(carUI->done->ActiveSelf());
    std::vector<AdaptiveSceneController::SceneResult> results;
    auto sub = controller->OnSceneClosed.Subscribe([&](AdaptiveSceneController::SceneResult r) { results.push_back(r); });
    // The status sign beside it lets the pointer through, so a click reaches the exit.
    clickButton(carUI->ExitRepair.Get());
    W().RunFrames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::optional<bool>(true)) << "the order is done";
    EXPECT_FALSE(W().GetSceneByName("Repair").IsLoaded());
    EXPECT_FALSE(Prefs().HasKey(PartStateKey(*order))) << "a done order leaves no part state behind";
    const std::string stored = Prefs().GetString("warehouse_slots");
    EXPECT_NE(stored.find("bmw;mirror_l;Replacement"), std::string::npos) << "the old mirror stays broken: " << stored;
}

// A wheel with the car's own working pose: clicked in the overview, the camera goes
// beside the car, the nuts on the hub take the pointer, and the wheel comes off.
TEST_F(RepairEndToEnd, AWheelIsUnscrewedNutByNutFromItsOwnPoseBesideTheCar) {
    OpenTestGarage();
    SaveLoad::SetInt(RepairView::kShopTutorialKey, 1);
    auto order = std::make_shared<Order>(1, "bmw", "ShopCar_bmw",
                                         std::vector<Detail>{{"wheel_rl", EBreak::Replacement, false}}, CarTypeEnum::BMW);
    order->Id = "board-wheel";
    Open(order);
    auto* camera = W().Find("Repair Root/Repair Camera")->GetComponent<engine::Camera>();
    RepairView* view = RepairView::Instance().Get();
    DetailView* wheel = Part("wheel_rl");
    ASSERT_TRUE(camera && view && wheel);
    ASSERT_EQ(wheel->GetCountBolt(), 4);
    auto clickWorld = [&](glm::vec3 world) { ClickPointer(W(), input, glm::vec2(camera->WorldToScreenPoint(world))); };

    // The wheels are shown with the transmission's layer; the rear one is in sight of the overview.
    auto* carUI = W().FindObjectOfType<UICarRepair>();
    ASSERT_NE(carUI, nullptr);
    carUI->SelectLayerMid->Press();
    W().RunFrames(1);
    ASSERT_TRUE(wheel->GetGameObject().ActiveInHierarchy());
    clickWorld(wheel->GetTransform().Position());
    ASSERT_TRUE(view->BoltPanel->ActiveSelf()) << "bolt mode";
    W().Advance(1.6);
    const engine::Transform& cam = camera->GetTransform();
    EXPECT_GT(glm::dot(cam.Forward(), glm::normalize(wheel->GetTransform().Position() - cam.Position())), 0.99f)
        << "the camera looks at the wheel";
    for (const auto& nut : wheel->GetBolts()) clickWorld(nut->GetTransform().Position());
    W().Advance(1.6);
    EXPECT_FALSE(wheel->IsSet) << "every nut came off under the pointer";
}

}  // namespace
}  // namespace game::testing
