/*
 * Remembers the first live component in a static handle filled by Awake, so a later copy finds it
 * and destroys its own object.
 */
#include "frame/scene_flow/dont_dest.hpp"

#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<DontDest>> gInstance;
}

DontDest* DontDest::instance() { return gInstance->Get(); }

void DontDest::Awake() {
    if (DontDest* live = gInstance->Get(); live && live != this) {
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    *gInstance = this;
}

}  // namespace game
