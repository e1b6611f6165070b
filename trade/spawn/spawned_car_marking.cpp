/*
 * Ties a car made at run time to the world save of its own scene. The id is settled before any
 * check, so it stays on the car even when a later step fails. A DynamicInstance is added or
 * changed only after both the manager and the template's index are found.
 */
#include "trade/spawn/spawned_car_marking.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/persistence/dynamic_instance.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"
#include "frame/persistence/unique_id.hpp"

namespace game {
namespace {

const UnifiedSaveLoadManager* ManagerOf(const engine::GameObject& car) {
    for (const UnifiedSaveLoadManager* manager : car.GetWorld().FindObjectsOfType<UnifiedSaveLoadManager>(true))
        if (manager->GetGameObject().GetScene() == car.GetScene()) return manager;
    return nullptr;
}

}  // namespace

bool MarkSpawnedCarForSaving(engine::GameObject& car, const engine::GameObject* carTemplate, std::string id) {
    // Components already on the car are reused, so a second call replaces the id and index instead
    // of adding duplicates.
    auto* uid = car.GetComponent<UniqueID>();
    if (!uid) uid = car.AddComponent<UniqueID>();
    if (id.empty()) uid->RefreshID();
    else uid->SetID(std::move(id));

    const UnifiedSaveLoadManager* manager = ManagerOf(car);
    if (!manager) {
        engine::LogWarning(
            "[Saving] no UnifiedSaveLoadManager in the scene of '{}': it is not restored at the next start",
            car.Name());
        return false;
    }
    if (manager->prefabList.empty()) {
        engine::LogWarning("[Saving] the prefabList is empty: '{}' is not restored at the next start", car.Name());
        return false;
    }
    int index = -1;
    // Compares object identity, not names, and the first match wins. The null test keeps an absent
    // template from matching an empty list slot.
    for (std::size_t i = 0; i < manager->prefabList.size(); ++i)
        if (carTemplate && manager->prefabList[i].Get() == carTemplate) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        engine::LogWarning(
            "[Saving] the template of '{}' is not in the prefabList: it is not restored at the next start", car.Name());
        return false;
    }
    auto* dyn = car.GetComponent<DynamicInstance>();
    if (!dyn) dyn = car.AddComponent<DynamicInstance>();
    dyn->prefabIndex = index;
    return true;
}

}  // namespace game
