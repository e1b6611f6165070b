#pragma once
// The on-screen movement stick of the walking player: a press on its area
// grabs it, dragging steers, lifting lets go. It feeds the player's
// "Movement" stick, the same movement the keys give. Release() lets it go as
// if the finger were lifted (the interface calls it when a panel closes).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/firstperson/virtual_stick.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

class FirstPersonJoystick final : public engine::Component,
                                  public engine::IPointerDownHandler,
                                  public engine::IDragHandler,
                                  public engine::IPointerUpHandler {
public:
    /// Pixels the knob travels at full deflection.
    float radius = 80.0f;
    /// The knob drawn over the stick's area (may be none); it follows the finger.
    engine::Handle<engine::RectTransform> knob;

    void Release();
    glm::vec2 Value() const { return _stick.Value(); }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<FirstPersonJoystick>& t) {
        t.Field("radius", &FirstPersonJoystick::radius);
        t.Field("knob", &FirstPersonJoystick::knob);
    }

private:
    void Publish();
    engine::VirtualStick _stick;
};

}  // namespace game
