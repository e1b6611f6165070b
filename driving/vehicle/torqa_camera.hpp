#pragma once
// The package's chase camera: sits behind and above its target car and looks
// at it, easing after it every frame. "ToggleCamera" (bool) switches its
// camera on or off; "SetTarget" (the car's controller) picks the car.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class Camera;
}

namespace game {

class Torqa_CarController;

class Torqa_Camera final : public engine::Component {
public:
    engine::Handle<Torqa_CarController> target;
    /// Metres behind and above the car, and the height above it that it looks at.
    float distance = 6.0f;
    float height = 2.2f;
    float lookHeight = 1.0f;
    /// How fast it catches up (1/s); 0 jumps.
    float followSpeed = 6.0f;

    void ToggleCamera(bool state);
    void SetTarget(Torqa_CarController* car);
    /// The camera on this object; null when there is none.
    engine::Camera* GetCamera() const;
    bool IsOn() const;

    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<Torqa_Camera>& t);

private:
    void Place(float blend);
};

}  // namespace game
