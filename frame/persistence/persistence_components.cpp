/*
 * Binds each persistence component type to a text name in engine::ComponentTypes. There is no
 * automatic discovery: a new component needs both its include and a Register call here.
 */
#include "frame/persistence/persistence_components.hpp"

#include "engine/core/component_types.hpp"
#include "frame/persistence/deleted_object_manager.hpp"
#include "frame/persistence/dynamic_instance.hpp"
#include "frame/persistence/dynamic_scene_saver.hpp"
#include "frame/persistence/prefs_sync_updater.hpp"
#include "frame/persistence/save_scene.hpp"
#include "frame/persistence/saveable_item.hpp"
#include "frame/persistence/session_storage.hpp"
#include "frame/persistence/start_save_loader.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"
#include "frame/persistence/unique_id.hpp"

namespace game {
void RegisterPersistenceComponents() {
    // The name is a separate literal, not derived from the type. Renaming a class therefore leaves
    // its registered name unchanged, and anything that looks a component up by name depends on the
    // literal staying the same.
    engine::ComponentTypes::Register<PrefsSyncUpdater>("PrefsSyncUpdater");
    engine::ComponentTypes::Register<SessionStorage>("SessionStorage");
    engine::ComponentTypes::Register<StartSaveLoader>("StartSaveLoader");
    // The world save.
    engine::ComponentTypes::Register<UnifiedSaveLoadManager>("UnifiedSaveLoadManager");
    engine::ComponentTypes::Register<UniqueID>("UniqueID");
    engine::ComponentTypes::Register<DynamicInstance>("DynamicInstance");
    engine::ComponentTypes::Register<SaveableItem>("SaveableItem");
    engine::ComponentTypes::Register<SaveScene>("SaveScene");
    engine::ComponentTypes::Register<DeletedObjectManager>("DeletedObjectManager");
    engine::ComponentTypes::Register<DynamicSceneSaver>("DynamicSceneSaver");
}
}  // namespace game
