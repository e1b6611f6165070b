#include "frame/bases/frame_run_state.hpp"

#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<FrameRunState>> gCurrent;
}

FrameRunState* FrameRunState::Current() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    if (FrameRunState* cached = gCurrent->Get(); cached && &cached->GetWorld() == world && !cached->IsDestroyPending())
        return cached;
    FrameRunState* state = world->FindObjectOfType<FrameRunState>(true);
    if (!state || state->IsDestroyPending()) {
        engine::GameObject* go = world->CreateObject("FrameRunState");
        world->DontDestroyOnLoad(*go);
        state = go->AddComponent<FrameRunState>();
    }
    *gCurrent = state;
    return state;
}

void FrameRunState::OnDestroy() {
    // Later states may refer to earlier ones: drop them in reverse order.
    while (!_states.empty()) _states.pop_back();
}

}  // namespace game
