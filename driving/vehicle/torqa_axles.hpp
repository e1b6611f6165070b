#pragma once
// The car's axles and wheels: each axle names its two wheel components and
// what it does (steers, drives, brakes, takes the handbrake); each wheel
// component wraps the engine's physics wheel on its object and places the
// drawn wheel.
#include <vector>

#include "driving/vehicle/torqa_main_component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/vehicle/wheel_collider.hpp"

namespace game {

class Torqa_WheelCollider final : public Torqa_MainComponent {
public:
    /// The physics wheel on this object; null when there is none.
    engine::WheelCollider* WheelCollider() const;
    /// The drawn wheel, moved to the physics wheel's pose every frame (may be none).
    engine::Handle<engine::Transform> wheelModel;

    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<Torqa_WheelCollider>& t) {
        t.Field("wheelModel", &Torqa_WheelCollider::wheelModel);
    }
};

struct Torqa_Axle {
    engine::Handle<Torqa_WheelCollider> leftWheelCollider;
    engine::Handle<Torqa_WheelCollider> rightWheelCollider;
    bool isSteer = false;
    bool isPower = false;
    bool isBrake = true;
    bool isHandbrake = false;

    static void Describe(engine::TypeBuilder<Torqa_Axle>& t) {
        t.Field("leftWheelCollider", &Torqa_Axle::leftWheelCollider);
        t.Field("rightWheelCollider", &Torqa_Axle::rightWheelCollider);
        t.Field("isSteer", &Torqa_Axle::isSteer);
        t.Field("isPower", &Torqa_Axle::isPower);
        t.Field("isBrake", &Torqa_Axle::isBrake);
        t.Field("isHandbrake", &Torqa_Axle::isHandbrake);
    }
};

class Torqa_Axles final : public Torqa_MainComponent {
public:
    /// In the order set up on the car.
    std::vector<Torqa_Axle> Axles;

    /// Every wheel's physics wheel of every axle that has one, left before right.
    std::vector<engine::WheelCollider*> AllWheels() const;

    static void Describe(engine::TypeBuilder<Torqa_Axles>& t) { t.Field("Axles", &Torqa_Axles::Axles); }
};

}  // namespace game
