/*
 * Gives each quest task type a fixed text name.
 */
#include "orders/quests/quest_data.hpp"

namespace game {

std::string_view QuestTaskTypeName(QuestTaskType type) {
    switch (type) {
        case QuestTaskType::BuyCar: return "BuyCar";
        case QuestTaskType::FindCar: return "FindCar";
        case QuestTaskType::ExplosiveGarage: return "ExplosiveGarage";
        case QuestTaskType::RepairCar: return "RepairCar";
        case QuestTaskType::SellCar: return "SellCar";
        case QuestTaskType::BuyHouse: return "BuyHouse";
        case QuestTaskType::OpenContainer: return "OpenContainer";
        case QuestTaskType::WinRace: return "WinRace";
        case QuestTaskType::DriveDistance: return "DriveDistance";
    }
    // Reached when the value matches no enumerator, as a number converted to the enum can. Without
    // a default label, compilers can warn about a newly added kind.
    return "Unknown";
}

}  // namespace game
