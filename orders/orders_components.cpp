#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"
#include "orders/clock/day_controller.hpp"
#include "orders/clock/day_cycle_manager.hpp"
#include "orders/clock/day_ui_updater.hpp"
#include "orders/clock/game_time_manager.hpp"
#include "orders/progress/blocked_level.hpp"
#include "orders/progress/player_inventory.hpp"
#include "orders/progress/player_level_manager.hpp"
#include "orders/quests/quest_manager.hpp"
#include "orders/quests/quest_panels.hpp"

namespace game {
void RegisterOrdersComponents() {
    using engine::ComponentTypes;
    // Working-day clock.
    ComponentTypes::Register<DayController>("DayController");
    ComponentTypes::Register<DayCycleManager>("DayCycleManager");
    ComponentTypes::Register<DayUIUpdater>("DayUIUpdater");
    ComponentTypes::Register<GameTimeManager>("GameTimeManager");
    // Second level counter and wallet.
    ComponentTypes::Register<BlockedLevel>("BlockedLevel");
    ComponentTypes::Register<PlayerInventory>("PlayerInventory");
    ComponentTypes::Register<PlayerLevelManager>("PlayerLevelManager");
    // Quest chain.
    ComponentTypes::Register<QuestListItem>("QuestListItem");
    ComponentTypes::Register<QuestListPanel>("QuestListPanel");
    ComponentTypes::Register<QuestMainPanel>("QuestMainPanel");
    ComponentTypes::Register<QuestManager>("QuestManager");
}
}  // namespace game
