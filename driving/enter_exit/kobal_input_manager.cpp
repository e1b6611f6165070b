/*
 * Turns a key press or a direct call into one shared event, so listeners need not know which
 * control was used. The instance is found or made on demand and remembered until it is destroyed.
 */
#include "driving/enter_exit/kobal_input_manager.hpp"

#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/input/key.hpp"

namespace game {

namespace {
engine::ResettableStatic<engine::Handle<Kobal_InputManager>> gInstance;
}

engine::Event<>& Kobal_InputManager::OnInteract() {
    static engine::StaticEvent<> ev;
    return ev;
}

Kobal_InputManager* Kobal_InputManager::Instance() {
    if (Kobal_InputManager* live = gInstance->Get()) return live;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // One already placed in the world is preferred, so a second is not created beside it.
    Kobal_InputManager* found = world->FindObjectOfType<Kobal_InputManager>(true);
    if (!found) found = world->CreateObject("Kobal_InputManager")->AddComponent<Kobal_InputManager>();
    *gInstance = found;
    return found;
}

void Kobal_InputManager::Interact_performed() { OnInteract().Raise(); }

void Kobal_InputManager::Update() {
    if (GetWorld().Input().GetKeyDown(engine::Key::Return)) Interact_performed();
}

void Kobal_InputManager::OnDestroy() {
    // Only the remembered instance clears the handle; destroying a spare one leaves the live one
    // registered.
    if (gInstance->Get() == this) *gInstance = nullptr;
}

}  // namespace game
