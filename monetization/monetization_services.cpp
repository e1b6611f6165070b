/*
 * Finds or creates the one object that carries the service states of the current world, and
 * forwards pause, quit and destruction to them.
 */
#include "monetization/monetization_services.hpp"

#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<MonetizationServices>> gCurrent;
}

MonetizationServices* MonetizationServices::Current() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // The cached handle counts only for this world and while its object isn't being destroyed;
    // otherwise the world is searched again.
    if (MonetizationServices* cached = gCurrent->Get();
        cached && &cached->GetWorld() == world && !cached->IsDestroyPending())
        return cached;
    MonetizationServices* services = world->FindObjectOfType<MonetizationServices>(true);
    if (!services) {
        engine::GameObject* go = world->CreateObject("MonetizationServices");
        world->DontDestroyOnLoad(*go);
        services = go->AddComponent<MonetizationServices>();
    }
    *gCurrent = services;
    return services;
}

void MonetizationServices::OnApplicationPause(bool paused) {
    // States hear about the pause but not the resume.
    if (!paused) return;
    for (auto& entry : _states) entry.second->OnPause();
}

void MonetizationServices::OnApplicationQuit() {
    for (auto& entry : _states) entry.second->OnQuit();
}

// Popping from the back fixes the order, last made first. The destructor calls this again, which
// is harmless on an empty list.
void MonetizationServices::OnDestroy() {
    while (!_states.empty()) _states.pop_back();
}

MonetizationServices::~MonetizationServices() { OnDestroy(); }

}  // namespace game
