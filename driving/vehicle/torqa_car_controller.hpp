#pragma once
// The controller of a drivable car (the car's root object, tagged
// "Torqa_Vehicle", with its Rigidbody). Once per physics step it turns the
// driver's input (Torqa_Inputs) into steering, drive and brake torques on the
// car's axles (Torqa_Axles), with the engine (Torqa_Engine) and the driving
// aids (Torqa_Stability). Every engine start asks the car's EngineStartGuard
// first; a stop is never refused.
#include <string_view>

#include "driving/vehicle/torqa_main_component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/vehicle/vehicle_system.hpp"

namespace engine {
class Rigidbody;
}

namespace game {

class Torqa_Engine;
class Torqa_Inputs;
class Torqa_Stability;

class Torqa_CarController final : public Torqa_MainComponent, public engine::IVehicleDriver {
public:
    static constexpr std::string_view kVehicleTag = "Torqa_Vehicle";

    /// The driver's input moves the car (true on a new controller).
    bool canControl = true;
    /// The player sits in this car.
    bool playerControl = false;
    /// The car rides a tow-truck bed.
    bool OnForkLift = false;
    /// Degrees at full lock.
    float maxSteerAngle = 35.0f;
    /// N·m per braked wheel at full brake, and per handbraked wheel.
    float brakeTorque = 3000.0f;
    float handbrakeTorque = 5000.0f;

    /// km/h along the car's forward axis (negative when reversing), as of the last physics step.
    float speed = 0.0f;
    /// The throttle (0..1) the engine is giving now: what the fuel burns by.
    float ThrottleOutput() const { return _throttle; }

    /// The engine on the car (its object or below); null when there is none.
    Torqa_Engine* Engine() const;
    bool EngineRunning() const;
    engine::Rigidbody* Body() const;

    /// Gated start of the engine.
    void StartEngine();
    /// Running or stopped; only a start is gated.
    void SetEngine(bool state);
    /// Stops the engine; never gated.
    void KillEngine();
    /// The message "SetCanControl".
    void SetCanControl(bool state) { canControl = state; }
    /// Asks the car's EngineStartGuard (on this object, or also above it): true when there is
    /// none or it lets the engine start; a refusal is logged "Engine blocked: " + its reason.
    bool PassesEngineGate(bool searchParents) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void DriveStep(float dt) override;

    static void Describe(engine::TypeBuilder<Torqa_CarController>& t) {
        t.Field("canControl", &Torqa_CarController::canControl);
        t.Field("maxSteerAngle", &Torqa_CarController::maxSteerAngle);
        t.Field("brakeTorque", &Torqa_CarController::brakeTorque);
        t.Field("handbrakeTorque", &Torqa_CarController::handbrakeTorque);
    }

private:
    template <typename T>
    T* Cached(engine::Handle<T>& cache) const;

    float _throttle = 0.0f;
    // Found among the car's children on first use and kept while they live.
    mutable engine::Handle<Torqa_Engine> _engine;
    mutable engine::Handle<Torqa_Inputs> _inputs;
    mutable engine::Handle<Torqa_Stability> _aids;
};

}  // namespace game
