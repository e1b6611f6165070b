#pragma once
// The enter/exit kit's input: the Enter key (or an on-screen control through
// Interact_performed) raises OnInteract, which toggles getting in and out.
#include "engine/core/component.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class Kobal_InputManager final : public engine::Component {
public:
    static engine::Event<>& OnInteract();
    /// The live one of the current world, created when there is none; null without a world.
    static Kobal_InputManager* Instance();
    /// The entry for on-screen controls.
    static void Interact_performed();

    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<Kobal_InputManager>&) {}
};

}  // namespace game
