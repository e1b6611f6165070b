#pragma once
// What runs once per run after the world exists and before its first scene
// loads, in place of the engine's load-time hooks.
namespace engine {
class World;
}

namespace game {

/// Call once, after `world` is made and before its first scene is loaded:
/// activates the analytics SDK.
void RunLoadTimeHooks(engine::World& world);

}  // namespace game
