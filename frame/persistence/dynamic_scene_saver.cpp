/*
 * Snapshots and replaces the run-time objects of the component's own scene through that scene's
 * UnifiedSaveLoadManager. Update turns key presses into SaveScene or LoadScene after checking the
 * developer setting; the two methods do not check it themselves when called directly. If both keys
 * go down in one frame, the save runs first and the load then reads what was just kept.
 */
#include "frame/persistence/dynamic_scene_saver.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/bases/developer_settings.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"

namespace game {
namespace {

// The scene's own world save: its templates and its file.
UnifiedSaveLoadManager* ManagerOf(const engine::GameObject& self) {
    for (UnifiedSaveLoadManager* m : self.GetWorld().FindObjectsOfType<UnifiedSaveLoadManager>(true))
        if (m->GetGameObject().GetScene() == self.GetScene()) return m;
    engine::LogWarning("[DynamicSceneSaver] no UnifiedSaveLoadManager in the scene");
    return nullptr;
}

}  // namespace

void DynamicSceneSaver::Update() {
    engine::World& world = GetWorld();
    const bool save = world.Input().GetKeyDown(saveKeycode);
    const bool load = world.Input().GetKeyDown(loadKeycode);
    // Tested first, so the developer setting is looked up only in frames where one of the keys
    // went down.
    if (!save && !load) return;
    if (!DeveloperSettings::IsDeveloperMode(world)) return;
    if (save) SaveScene();
    if (load) LoadScene();
}

int DynamicSceneSaver::SaveScene() {
    UnifiedSaveLoadManager* manager = ManagerOf(GetGameObject());
    if (!manager) return -1;
    const std::vector<DynamicData_Save> records = manager->CollectDynamic();
    manager->WriteDynamicList(saveKey, records);
    engine::LogInfo("[Save] Сохранено динамических объектов: {}", records.size());
    return static_cast<int>(records.size());
}

int DynamicSceneSaver::LoadScene() {
    UnifiedSaveLoadManager* manager = ManagerOf(GetGameObject());
    if (!manager) return -1;
    const auto removed = manager->RemoveDynamic();
    const auto records = manager->ReadDynamicList(saveKey);
    if (!records) {
        engine::LogWarning("[Load] Нет данных для ключа {}", saveKey);
        return -1;
    }
    // The result of RemoveDynamic is passed on here, so the removal has to come before the
    // restore.
    const int made = manager->RestoreDynamic(*records, removed);
    engine::LogInfo("[Load] Загружено динамических объектов: {}", made);
    return made;
}

}  // namespace game
