/*
 * Turns the driver's pedals, steering and handbrake into wheel torques. OnEnable registers the
 * controller with the vehicle system and OnDisable takes it out again. In between, DriveStep
 * measures the speed, picks throttle or brake from the pedals, shares the engine torque among the
 * driven wheels, caps torques by grip where TCS or ABS is on, and ends with the ESP yaw
 * correction. Starts through StartEngine and SetEngine go through PassesEngineGate before they set
 * engineRunning, the flag DriveStep reads to allow or cut the throttle.
 */
#include "driving/vehicle/torqa_car_controller.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "cars/owned/engine_start_guard.hpp"
#include "driving/vehicle/torqa_axles.hpp"
#include "driving/vehicle/torqa_damage.hpp"
#include "driving/vehicle/torqa_engine.hpp"
#include "driving/vehicle/torqa_events.hpp"
#include "driving/vehicle/torqa_inputs.hpp"
#include "driving/vehicle/torqa_stability.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"

namespace game {
namespace {

// Below this (km/h) the brake pedal reverses and the throttle pulls away again.
constexpr float kReverseBelow = 1.0f;
// ABS keeps a braked wheel this far under its grip; only above this ground speed (m/s).
constexpr float kAbsGripShare = 0.95f;
constexpr float kAbsSpeed = 0.5f;
// TCS gives a driven wheel at most this share of its grip (its load changes from step to step).
constexpr float kTcsGripShare = 0.9f;
// ESP lets the car turn this much faster (rad/s) than the steering asks before it acts.
constexpr float kEspSlack = 0.05f;

}  // namespace

void Torqa_CarController::Awake() {
    if (GetGameObject().CompareTag("Untagged")) GetGameObject().SetTag(std::string(kVehicleTag));
}

void Torqa_CarController::OnEnable() { engine::VehicleSystem::Of(GetWorld()).AddDriver(*this); }

void Torqa_CarController::OnDisable() {
    if (auto* system = GetWorld().GetSystem<engine::VehicleSystem>()) system->RemoveDriver(*this);
    // A switched-off controller drives nothing; brakes stay as they were (a lock may hold them).
    if (Torqa_Axles* axles = AxleManager()) {
        for (engine::WheelCollider* w : axles->AllWheels()) w->motorTorque = 0.0f;
    }
    // No DriveStep runs while the controller is off, so ThrottleOutput would otherwise go on
    // reporting the last step's throttle.
    _throttle = 0.0f;
}

template <typename T>
T* Torqa_CarController::Cached(engine::Handle<T>& cache) const {
    // A handle whose component is gone gives null and triggers a new search. A miss is not
    // remembered, so a part added later is still found.
    if (T* kept = cache.Get()) return kept;
    cache = GetGameObject().GetComponentInChildren<T>(true);
    return cache.Get();
}

Torqa_Engine* Torqa_CarController::Engine() const { return Cached(_engine); }

bool Torqa_CarController::EngineRunning() const {
    const Torqa_Engine* e = Engine();
    return e && e->engineRunning;
}

engine::Rigidbody* Torqa_CarController::Body() const { return GetGameObject().GetComponent<engine::Rigidbody>(); }

bool Torqa_CarController::PassesEngineGate(bool searchParents) const {
    // Looked up at every attempt, never kept: the guard may come or go with the car's parts.
    EngineStartGuard* guard = searchParents ? GetGameObject().GetComponentInParent<EngineStartGuard>(true)
                                            : GetGameObject().GetComponent<EngineStartGuard>();
    if (!guard || guard->IsEngineReady()) return true;
    engine::LogInfo("Engine blocked: {}", guard->LastReason());
    return false;
}

void Torqa_CarController::StartEngine() {
    engine::LogInfo("StartEngine");
    if (!PassesEngineGate(false)) return;
    if (Torqa_Engine* e = Engine()) e->engineRunning = true;
}

void Torqa_CarController::SetEngine(bool state) {
    engine::LogInfo("SetEngine - {}", state ? "True" : "False");
    // A refused start returns before the flag is touched, so an engine that was already running
    // keeps running.
    if (state && !PassesEngineGate(false)) return;
    if (Torqa_Engine* e = Engine()) e->engineRunning = state;
}

void Torqa_CarController::KillEngine() {
    Torqa_Engine* e = Engine();
    if (!e) return;
    engine::LogInfo("StartKillEngine = {}", e->GetGameObject().Name());
    e->engineRunning = false;
    engine::LogInfo("KillEngine = {}", e->engineRunning ? "True" : "False");
}

void Torqa_CarController::OnCollisionEnter(const engine::Collision& collision) {
    if (Torqa_Damage* damage = GetGameObject().GetComponentInChildren<Torqa_Damage>(true)) damage->OnImpact(collision);
    Torqa_Events::OnTorqaCollision().Raise(this, collision);
}

void Torqa_CarController::DriveStep(float dt) {
    engine::Rigidbody* rb = Body();
    if (!rb) return;
    const engine::Transform& t = GetTransform();
    // Only motion along the car's nose counts, so a pure sideways slide reads 0. The factor turns
    // m/s into km/h: 10 m/s gives 36.
    speed = glm::dot(rb->Velocity(), t.Forward()) * 3.6f;

    Torqa_Axles* axles = AxleManager();
    if (!axles) return;
    const Torqa_Inputs* inputs = Cached(_inputs);
    const Torqa_Stability* aids = Cached(_aids);
    const Torqa_Engine* engine = Engine();

    float throttle = 0.0f;  // -1 (reverse) .. 1
    float brake = 0.0f;
    float handbrake = 0.0f;
    float steer = 0.0f;
    if (canControl && inputs) {
        steer = std::clamp(inputs->steerInput, -1.0f, 1.0f);
        handbrake = inputs->handbrakeInput;
        // One pedal pair: the brake reverses once the car stands, the throttle brakes a reversing car.
        if (inputs->throttleInput > 0.0f) {
            // At -5 km/h the throttle pedal brakes; from -1 km/h upward it drives forward.
            if (speed < -kReverseBelow) brake = inputs->throttleInput;
            else throttle = inputs->throttleInput;
        }
        // This runs after the throttle pedal and can override it: with both pedals down at a
        // standstill the car reverses, while at 50 km/h throttle and brake both apply.
        if (inputs->brakeInput > 0.0f) {
            if (speed > kReverseBelow) brake = std::max(brake, inputs->brakeInput);
            else throttle = -inputs->brakeInput;
        }
    } else if (inputs) {
        if (inputs->handbrakeWhenNoInput) handbrake = 1.0f;
        if (inputs->brakeWhenNoInput) brake = 1.0f;
    }
    // Without a running engine the car still steers and brakes; only the drive is cut.
    if (!engine || !engine->engineRunning) throttle = 0.0f;
    if (engine && ((throttle > 0.0f && speed >= engine->maxSpeed) || (throttle < 0.0f && -speed >= engine->maxReverseSpeed)))
        throttle = 0.0f;
    _throttle = std::abs(throttle);

    // Driven wheels are counted first because the torque is split evenly among them. Missing or
    // disabled wheels don't count, so the remaining ones share the full torque.
    int driven = 0;
    for (const Torqa_Axle& axle : axles->Axles) {
        if (!axle.isPower) continue;
        for (const auto* side : {&axle.leftWheelCollider, &axle.rightWheelCollider}) {
            const Torqa_WheelCollider* w = side->Get();
            if (w && w->WheelCollider() && w->WheelCollider()->IsActiveAndEnabled()) ++driven;
        }
    }
    const float wheelTorque = engine && driven > 0
                                  ? throttle * engine->maxEngineTorque * engine->gearRatio / static_cast<float>(driven)
                                  : 0.0f;

    for (const Torqa_Axle& axle : axles->Axles) {
        for (const auto* side : {&axle.leftWheelCollider, &axle.rightWheelCollider}) {
            Torqa_WheelCollider* w = side->Get();
            engine::WheelCollider* wheel = w ? w->WheelCollider() : nullptr;
            if (!wheel) continue;
            wheel->steerAngle = axle.isSteer ? steer * maxSteerAngle : 0.0f;
            float motor = axle.isPower ? wheelTorque : 0.0f;
            float braking = (axle.isBrake ? brake * brakeTorque : 0.0f) + (axle.isHandbrake ? handbrake * handbrakeTorque : 0.0f);
            // Grip force times wheel radius is the torque at which the tyre starts to slip, the
            // measure both aids below cap against.
            const float grip = wheel->GripLimit() * wheel->radius;
            engine::WheelHit hit;
            const bool grounded = wheel->GetGroundHit(hit);
            // A wheel in the air has nothing to push against, so TCS gives it no drive at all.
            if (aids && aids->TCS) motor = grounded ? std::clamp(motor, -kTcsGripShare * grip, kTcsGripShare * grip) : 0.0f;
            // The cap covers brake and handbrake together. At 0.5 m/s and below the full torque
            // applies, so a standing car can be held firmly.
            if (aids && aids->ABS && grounded && std::abs(hit.forwardSpeed) > kAbsSpeed)
                braking = std::min(braking, kAbsGripShare * grip);
            // Both torques are overwritten in each step that gets here, so code that holds the car
            // by its wheels has to write after this.
            wheel->motorTorque = motor;
            wheel->brakeTorque = braking;
        }
    }

    if (aids && aids->ESP && dt > 0.0f) {
        // The yaw rate a car following its front wheels would have, from the axles' spacing.
        float front = -1e9f, rear = 1e9f;
        // Wheel centres are measured in car space along its length. With no wheels the start
        // values stay, the wheelbase comes out hugely negative and the check below skips ESP.
        for (engine::WheelCollider* w : axles->AllWheels()) {
            const float z = t.InverseTransformPoint(w->GetTransform().TransformPoint(w->center)).z;
            front = std::max(front, z);
            rear = std::min(rear, z);
        }
        const float wheelbase = front - rear;
        if (wheelbase > 0.1f) {
            const float forwardSpeed = speed / 3.6f;
            // Turn rate of a simple two-axle model, v * tan(angle) / wheelbase: at 36 km/h (10
            // m/s), 10 degrees of steer and 2.5 m between the axles, about 0.7 rad/s.
            const float wanted = forwardSpeed * std::tan(glm::radians(steer * maxSteerAngle)) / wheelbase;
            const glm::vec3 up = t.Up();
            const float actual = glm::dot(rb->AngularVelocity(), up);
            const float excess = actual - wanted;
            // Acts when the car turns faster than asked, not when it runs wide. With 0.5 rad/s
            // wanted and 0.8 actual, the excess of 0.3 gives a torque of -0.3 * espStrength about
            // the car's up axis.
            if (std::abs(excess) > kEspSlack && std::abs(actual) > std::abs(wanted))
                rb->AddTorque(-up * excess * aids->espStrength);
        }
    }
}

}  // namespace game
