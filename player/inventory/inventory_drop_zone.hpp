#pragma once
// The screen area that throws a dragged stack into the world: one unit
// leaves the stack as an object of the item's template in front of the
// player. The engine calls OnDrop before the dragged view's own end of drag.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/event_interfaces.hpp"

namespace engine {
class Transform;
}

namespace game {

class InventoryDropZone : public engine::Component, public engine::IDropHandler {
public:
    /// Name of the item catalogue asset (content/resources).
    std::string _viewResources;
    engine::Handle<engine::Transform> _playerTransform;
    /// Impulse of a thrown object.
    float _throwForce = 5.f;

    void OnDrop(engine::PointerEventData& eventData) override;

    static void Describe(engine::TypeBuilder<InventoryDropZone>& t);

private:
    /// The thrown object, or null (logged) when nothing can be thrown.
    engine::GameObject* Throw(const std::string& key);
};

}  // namespace game
