/*
 * Ties dependency injection to scene flow through a loader observer that passes each built or
 * unloading scene to the world's DiSystem.
 */
#include "engine/di/di_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_system.hpp"
#include "engine/di/scene_context.hpp"

namespace engine {

void RegisterDiComponents() {
    ComponentTypes::Register<SceneContext>("SceneContext");
    SceneLoader::AddObserver("di", {[](World& world, Scene scene) { DiSystem::Of(world).OnSceneBuilt(scene); },
                                    [](World& world, Scene scene) {
                                        // GetSystem gives null if no DiSystem was added, and the
                                        // unload then skips this step.
                                        if (auto* system = world.GetSystem<DiSystem>()) system->OnSceneUnloading(scene);
                                    }});
}

}  // namespace engine
