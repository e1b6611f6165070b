#include "frame/bases/frame_run_state.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {
FrameRunState& FrameRunState::Of(engine::World& world) {
    if (FrameRunState* live = InstanceIn(world); live && !live->IsDestroyPending()) return *live;
    // One on an object not yet active has not claimed; one being destroyed is
    // replaced (the new one's Awake takes over).
    if (FrameRunState* found = world.FindObjectOfType<FrameRunState>(true); found && !found->IsDestroyPending()) {
        Adopt(found);
        return *found;
    }
    return *world.CreateObject("FrameRunState")->AddComponent<FrameRunState>();
}

void FrameRunState::Awake() { ClaimInstance(); }

FrameRunState* FrameRunState::Current() {
    engine::World* world = engine::World::Current();
    return world ? &Of(*world) : nullptr;
}

void FrameRunState::OnApplicationPause(bool paused) {
    if (!paused) return;
    for (Entry& entry : _states)
        if (entry.hooks) entry.hooks->OnPause();
}

void FrameRunState::OnApplicationQuit() {
    for (Entry& entry : _states)
        if (entry.hooks) entry.hooks->OnQuit();
}

void FrameRunState::OnDestroy() {
    while (!_states.empty()) _states.pop_back();
}

FrameRunState::~FrameRunState() { OnDestroy(); }

}  // namespace game
