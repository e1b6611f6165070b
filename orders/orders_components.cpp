/*
 * Makes the orders side of the game reachable by name: first the component types, then the methods
 * that interface buttons call. Each line ties a text to a C++ type or member function, and the two
 * are matched by hand, so renaming a class or method does not change its text. Registering a
 * template on a type needs its full definition, which is why the header of each listed class is
 * included. The registration has to run before anything looks up one of these names.
 */
#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/game_components.hpp"
#include "orders/board/ui_button_new_orders.hpp"
#include "orders/board/ui_order_cell.hpp"
#include "orders/board/ui_orders.hpp"
#include "orders/clock/day_controller.hpp"
#include "orders/lifts/elevator.hpp"
#include "orders/lifts/elevator_manager.hpp"
#include "orders/presenter/order_installer.hpp"
#include "orders/clock/day_cycle_manager.hpp"
#include "orders/clock/day_ui_updater.hpp"
#include "orders/clock/game_time_manager.hpp"
#include "orders/progress/blocked_level.hpp"
#include "orders/progress/player_inventory.hpp"
#include "orders/progress/player_level_manager.hpp"
#include "orders/quests/quest_manager.hpp"
#include "orders/quests/quest_panels.hpp"
#include "orders/stats/achievement_screen.hpp"
#include "orders/station/car_lift_interaction.hpp"
#include "orders/station/elevator_car_detector.hpp"
#include "orders/station/elevator_gaze_detector.hpp"
#include "orders/station/elevator_repair_controller.hpp"
#include "orders/station/tuning_manager.hpp"
#include "orders/stats/player_stats_recorder.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "orders/tutorial/tutorial_ui_manager.hpp"
#include "orders/tutorial/world_target_ui_follower.hpp"

namespace game {
// A new component or button method of this area needs its own line here before it can be found by
// name. Keep existing texts when a class is renamed, since stored references would still carry the
// old one.
void RegisterOrdersComponents() {
    using engine::ComponentTypes;
    // Repair orders, the order board and the car lifts.
    ComponentTypes::Register<UIOrders>("UIOrders");
    // The order card is a component separate from the board, so ActivateOrder can hold a handle to
    // one card while its rejection is still running.
    ComponentTypes::Register<UIOrderCell>("UIOrderCell");
    // This text names the component type. ActivateOrder opens the window itself by
    // UIButtonNewOrders::kTitle, so the two names serve different lookups.
    ComponentTypes::Register<UIButtonNewOrders>("UIButtonNewOrders");
    ComponentTypes::Register<Elevator>("Elevator");
    // The set and its lifts are separate components: the set holds handles to Elevator objects and
    // finds a lift by its position in that list.
    ComponentTypes::Register<ElevatorManager>("ElevatorManager");
    ComponentTypes::Register<OrderInstaller>("OrderInstaller");
    // The lift station, its hand-over manager and the lift zone.
    ComponentTypes::Register<TuningManager>("TuningManager");
    ComponentTypes::Register<CarLiftInteraction>("CarLiftInteraction");
    ComponentTypes::Register<ElevatorCarDetector>("ElevatorCarDetector");
    ComponentTypes::Register<ElevatorRepairController>("ElevatorRepairController");
    ComponentTypes::Register<ElevatorGazeDetector>("ElevatorGazeDetector");
    // Working-day clock.
    ComponentTypes::Register<DayController>("DayController");
    ComponentTypes::Register<DayCycleManager>("DayCycleManager");
    ComponentTypes::Register<DayUIUpdater>("DayUIUpdater");
    ComponentTypes::Register<GameTimeManager>("GameTimeManager");
    // Second level counter and wallet.
    ComponentTypes::Register<BlockedLevel>("BlockedLevel");
    // ActivateOrder pays finished orders through Coins and Level, not through this class or
    // PlayerLevelManager.
    ComponentTypes::Register<PlayerInventory>("PlayerInventory");
    ComponentTypes::Register<PlayerLevelManager>("PlayerLevelManager");
    // Quest chain.
    ComponentTypes::Register<QuestListItem>("QuestListItem");
    ComponentTypes::Register<QuestListPanel>("QuestListPanel");
    ComponentTypes::Register<QuestMainPanel>("QuestMainPanel");
    ComponentTypes::Register<QuestManager>("QuestManager");
    // Statistics and achievements.
    ComponentTypes::Register<AchScreenBtn>("AchScreenBtn");
    ComponentTypes::Register<AchievementDisplay>("AchievementDisplay");
    ComponentTypes::Register<AchievementScreen>("AchievementScreen");
    ComponentTypes::Register<PlayerStatsRecorder>("PlayerStatsRecorder");
    ComponentTypes::Register<StatDisplay>("StatDisplay");
    ComponentTypes::Register<StatsRoundReseter>("StatsRoundReseter");
    // Tutorial.
    ComponentTypes::Register<TutorialManager>("TutorialManager");
    ComponentTypes::Register<TutorialUIManager>("TutorialUIManager");
    ComponentTypes::Register<WorldTargetUIFollower>("WorldTargetUIFollower");

    // What interface buttons of the scenes call.
    using engine::MessageRegistry;
    // Binds a method without parameters; the text must match what the button calls. The order
    // windows' buttons are not listed because ActivateOrder adds its listeners to them in code.
    MessageRegistry::Register<DayController>("NextDay", &DayController::NextDay);
    // The extra template argument is the type of the method's single parameter. It has to agree
    // with the method's signature, or the line does not compile.
    MessageRegistry::Register<DayController, int>("LoadScene", &DayController::LoadScene);
    MessageRegistry::Register<PlayerLevelManager, int>("AddXP", &PlayerLevelManager::AddXP);
    MessageRegistry::Register<PlayerLevelManager>("ShowLevelUpPanel", &PlayerLevelManager::ShowLevelUpPanel);
    MessageRegistry::Register<PlayerLevelManager>("CloseLevelUpPanel", &PlayerLevelManager::CloseLevelUpPanel);
    MessageRegistry::Register<PlayerInventory, int>("AddMoney", &PlayerInventory::AddMoney);
    MessageRegistry::Register<PlayerInventory, int>("ReduceMoney", &PlayerInventory::ReduceMoney);
    MessageRegistry::Register<PlayerInventory>("RewardAddMoney", &PlayerInventory::RewardAddMoney);
    // The spelling repeats the method's name; correcting it in the text alone would break buttons
    // that call it as it stands.
    MessageRegistry::Register<BlockedLevel, int>("OpenBeforLevel", &BlockedLevel::OpenBeforLevel);
    MessageRegistry::Register<AchScreenBtn>("OnClick_ShowScreen", &AchScreenBtn::OnClick_ShowScreen);
    // The small first letter belongs to the name as registered, unlike the neighbouring entries.
    MessageRegistry::Register<AchievementScreen>("showScreen", &AchievementScreen::showScreen);
    MessageRegistry::Register<AchievementScreen>("PopulateContentStats", &AchievementScreen::PopulateContentStats);
    MessageRegistry::Register<AchievementScreen>("PopulateContentAchievements",
                                                 &AchievementScreen::PopulateContentAchievements);
    MessageRegistry::Register<AchievementScreen>("CloseScreen", &AchievementScreen::CloseScreen);
    MessageRegistry::Register<AchievementDisplay>("OnClick_Collect", &AchievementDisplay::OnClick_Collect);
    MessageRegistry::Register<CarLiftInteraction>("OpenActionPanel", &CarLiftInteraction::OpenActionPanel);
    MessageRegistry::Register<CarLiftInteraction>("OnRepair", &CarLiftInteraction::OnRepair);
    MessageRegistry::Register<CarLiftInteraction>("OnTuning", &CarLiftInteraction::OnTuning);
    MessageRegistry::Register<CarLiftInteraction>("OnReturn", &CarLiftInteraction::OnReturn);
    MessageRegistry::Register<ElevatorCarDetector>("SelectLookedCar", &ElevatorCarDetector::SelectLookedCar);
    MessageRegistry::Register<ElevatorRepairController>("OnRepairPressed", &ElevatorRepairController::OnRepairPressed);
    MessageRegistry::Register<TutorialManager>("ExternalTrigger", &TutorialManager::ExternalTrigger);
    // Code reaches the same method too: ActivateOrder calls it with 2 when the main window's
    // repair button is clicked.
    MessageRegistry::Register<TutorialManager, int>("OnClickExternal", &TutorialManager::OnClickExternal);
    MessageRegistry::Register<TutorialManager>("OnInteraction", &TutorialManager::OnInteraction);
    // On and Off take no parameter, so a button picks the state by the method it calls.
    MessageRegistry::Register<TutorialUIManager>("On", &TutorialUIManager::On);
    MessageRegistry::Register<TutorialUIManager>("Off", &TutorialUIManager::Off);
}
}  // namespace game
