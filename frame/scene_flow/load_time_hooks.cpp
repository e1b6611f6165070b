#include "frame/scene_flow/load_time_hooks.hpp"

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "monetization/analytics/tallymark_activator.hpp"

namespace game {

void RunLoadTimeHooks(engine::World& world) {
    // The analytics services live with the current world; anything else is a wiring fault.
    if (engine::World::Current() != &world) {
        engine::LogError("Load-time hooks asked for a world that is not the current one; analytics not activated");
        return;
    }
    // Before any scene, so the first scene's events already find the SDK active.
    TallymarkActivator::Activate();
}

}  // namespace game
