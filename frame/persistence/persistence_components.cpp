#include "frame/persistence/persistence_components.hpp"

#include "engine/core/component_types.hpp"
#include "frame/persistence/prefs_sync_updater.hpp"
#include "frame/persistence/session_storage.hpp"
#include "frame/persistence/start_save_loader.hpp"

namespace game {
void RegisterPersistenceComponents() {
    engine::ComponentTypes::Register<PrefsSyncUpdater>("PrefsSyncUpdater");
    engine::ComponentTypes::Register<SessionStorage>("SessionStorage");
    engine::ComponentTypes::Register<StartSaveLoader>("StartSaveLoader");
}
}  // namespace game
