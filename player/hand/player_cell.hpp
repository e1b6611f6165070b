#pragma once
// The player's hand: one scene singleton that holds at most one object.
// Only what the world save reads is here so far.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game::Inventory {

class PlayerCell final : public engine::Component {
public:
    /// The held object; none when the hand is empty.
    engine::Handle<engine::GameObject> Target;
    /// The player stands at an animation station (a work place that plays his animation).
    bool isAnimstation = false;

    /// The live hand; null when none has been created or it is gone.
    static PlayerCell* Instance();

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<PlayerCell>& t) {
        t.Field("Target", &PlayerCell::Target);
        t.Field("isAnimstation", &PlayerCell::isAnimstation);
    }
};

}  // namespace game::Inventory
