/*
 * Describes the orders screen's fields here because the header only forward-declares UIOrders.
 */
#include "tuning/windows/tuning_windows.hpp"

#include "orders/board/ui_orders.hpp"

namespace game {

void UIOrdersScreen::Describe(engine::TypeBuilder<UIOrdersScreen>& t) {
    t.Field("RepairOrders", &UIOrdersScreen::RepairOrders);
    t.Field("CloseScreen", &UIOrdersScreen::CloseScreen);
}

}  // namespace game
