#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"
#include "tuning/orders/tuning_order_board.hpp"
#include "tuning/windows/tuning_windows.hpp"

namespace game {
void RegisterTuningComponents() {
    using engine::ComponentTypes;
    // The tuning order board's card.
    ComponentTypes::Register<OrderTuningView>("OrderTuningView");
    // The windows the garage's order presenter opens.
    ComponentTypes::Register<UIOrdersScreen>("UIOrdersScreen");
    ComponentTypes::Register<UITuningShop>("UITuningShop");
    ComponentTypes::Register<UIDeliveryPanel>("UIDeliveryPanel");
    ComponentTypes::Register<PickUpOrdersPanel>("PickUpOrdersPanel");
    ComponentTypes::Register<WarehouseTuningPanel>("WarehouseTuningPanel");
}
}  // namespace game
