/*
 * Registers the order window's handles under their field names and connects two of its buttons:
 * one is shown or hidden on request, the other passes its click on as OnAcceptRepair. Buttons
 * whose handle is empty are skipped.
 */
#include "orders/board/ui_button_new_orders.hpp"

namespace game {

void UIButtonNewOrders::Describe(engine::TypeBuilder<UIButtonNewOrders>& t) {
    t.Field("Warehouse", &UIButtonNewOrders::Warehouse);
    t.Field("TakeDelivery", &UIButtonNewOrders::TakeDelivery);
    t.Field("Delivery", &UIButtonNewOrders::Delivery);
    t.Field("ShopTuning", &UIButtonNewOrders::ShopTuning);
    t.Field("Open", &UIButtonNewOrders::Open);
    t.Field("RepairOpen", &UIButtonNewOrders::RepairOpen);
    t.Field("WareOpen", &UIButtonNewOrders::WareOpen);
    t.Field("TuningButton", &UIButtonNewOrders::TuningButton);
    t.Field("NotifElevatorSelectPointer", &UIButtonNewOrders::NotifElevatorSelectPointer);
    t.Field("Notif", &UIButtonNewOrders::Notif);
}

void UIButtonNewOrders::OnShowDeliveryBtn(bool show) {
    if (engine::Button* button = TakeDelivery.Get()) button->GetGameObject().SetActive(show);
}

// Each call adds another listener, so a second call would raise OnAcceptRepair twice per click.
void UIButtonNewOrders::Initialize() {
    if (engine::Button* button = RepairOpen.Get()) button->onClick.AddListener([this] { OnAcceptRepair.Raise(); });
}

}  // namespace game
