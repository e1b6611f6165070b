#include "engine/vehicle/wheel_collider.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_system.hpp"

namespace engine {
namespace {

// Share of the velocity error a tyre takes out per step. Below 1 because four
// wheels pull on one body: each corner sees less than its share of the mass.
constexpr float kLateralRelaxation = 0.5f;
constexpr float kBrakeRelaxation = 0.5f;
// A sliding tyre (locked, spinning or skidding) keeps this much of its grip.
constexpr float kSlidingGrip = 0.7f;
// Below this ground speed a braked wheel holds (static friction), above it a
// brake stronger than the grip locks the wheel.
constexpr float kLockSpeed = 0.5f;
// Tyre forces act this far from the contact towards the centre of mass's
// height (0 at the contact, 1 at the centre of mass): less roll and pitch.
constexpr float kRollInfluence = 0.1f;

glm::vec3 Flatten(glm::vec3 v, glm::vec3 n) {
    const glm::vec3 p = v - n * glm::dot(v, n);
    const float len = glm::length(p);
    return len > 1e-5f ? p / len : glm::vec3(0.0f);
}

}  // namespace

void WheelCollider::Describe(TypeBuilder<WheelCollider>& t) {
    t.Field("radius", &WheelCollider::radius);
    t.Field("suspensionDistance", &WheelCollider::suspensionDistance);
    t.Field("suspensionSpring", &WheelCollider::suspensionSpring);
    t.Field("suspensionDamper", &WheelCollider::suspensionDamper);
    t.Field("forwardGrip", &WheelCollider::forwardGrip);
    t.Field("sidewaysGrip", &WheelCollider::sidewaysGrip);
    t.Field("rollingResistance", &WheelCollider::rollingResistance);
    t.Field("center", &WheelCollider::center);
    t.Field("groundMask", &WheelCollider::groundMask);
    t.Field("motorTorque", &WheelCollider::motorTorque);
    t.Field("brakeTorque", &WheelCollider::brakeTorque);
    t.Field("steerAngle", &WheelCollider::steerAngle);
}

void WheelCollider::OnEnable() {
    // The physics first, so the vehicle solver is added after it and runs after its step.
    PhysicsSystem::Of(GetWorld());
    VehicleSystem::Of(GetWorld()).Add(*this);
}

void WheelCollider::OnDisable() {
    // Find only: a world shutting down must not be given a new system.
    if (VehicleSystem* system = GetWorld().GetSystem<VehicleSystem>()) system->Remove(*this);
    ClearContact();
}

Rigidbody* WheelCollider::Body() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!_grounded) return false;
    hit = _hit;
    return true;
}

void WheelCollider::ClearContact() {
    _grounded = false;
    _sliding = false;
    _compression = 0.0f;
    _rpm = 0.0f;
    _hit.force = 0.0f;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = GetTransform();
    const glm::vec3 up = t.Up();
    // The centre hangs the unused travel below the mount point.
    position = t.TransformPoint(center) - up * std::max(suspensionDistance - _compression, 0.0f);
    rotation = t.Rotation() * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(_spin, glm::vec3(1, 0, 0));
}

void WheelCollider::Solve(PhysicsWorld& server, BodyId body, float massShare, float dt) {
    const Transform& t = GetTransform();
    const glm::vec3 up = t.Up();
    const glm::vec3 origin = t.TransformPoint(center);
    const float reach = suspensionDistance + radius;

    // The nearest ground below that is not this car itself.
    // The nearest hit is almost always the ground; only when it is the car itself (a wheel
    // mounted inside its body) are the hits behind it looked at.
    std::optional<PhysicsHit> ground = server.Raycast(origin, -up, reach, groundMask, TriggerInteraction::Ignore);
    if (ground && ground->body == body) {
        ground.reset();
        for (const PhysicsHit& h : server.RaycastAll(origin, -up, reach, groundMask, TriggerInteraction::Ignore)) {
            if (h.body == body) continue;
            ground = h;
            break;
        }
    }
    if (!ground) {
        ClearContact();
        return;
    }

    const float compression = reach - ground->distance;
    const float compressionSpeed = (compression - _compression) / dt;
    _compression = compression;
    const float load = std::max(0.0f, suspensionSpring * compression + suspensionDamper * compressionSpeed);

    const glm::vec3 n = ground->normal;
    const glm::quat steer = glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
    const glm::vec3 forward = Flatten(t.Rotation() * steer * glm::vec3(0, 0, 1), n);
    const glm::vec3 side = glm::cross(n, forward);
    const glm::vec3 p = ground->point;

    const glm::vec3 v = server.GetPointVelocity(body, p);
    const float vf = glm::dot(v, forward);
    const float vs = glm::dot(v, side);
    const glm::vec3 g = server.Gravity();
    const float gf = glm::dot(g, forward);
    const float gs = glm::dot(g, side);
    const float m = massShare;

    // Sideways: take out the slip and hold against the slope.
    float lateral = -m * (vs * kLateralRelaxation / dt) - m * gs;

    // Along: drive, rolling loss, then a brake that stops the wheel (and holds it
    // against the slope and the drive) as far as its torque reaches.
    const float drive = motorTorque / radius;
    float along = drive - vf * rollingResistance;
    bool locked = false;
    if (brakeTorque > 0.0f) {
        const float brakeMax = brakeTorque / radius;
        const float stop = -m * (vf * kBrakeRelaxation / dt) - m * gf - along;
        along += std::clamp(stop, -brakeMax, brakeMax);
        locked = std::abs(vf) > kLockSpeed && brakeMax > load * forwardGrip;
    }
    const bool spinning = std::abs(drive) > load * forwardGrip && brakeTorque <= 0.0f;

    // Friction circle; a locked or spinning tyre slides and keeps less grip.
    const float gripAlong = load * forwardGrip * ((locked || spinning) ? kSlidingGrip : 1.0f);
    const float gripSide = load * sidewaysGrip * ((locked || spinning) ? kSlidingGrip : 1.0f);
    if (locked) along = vf > 0.0f ? -gripAlong : gripAlong;
    if (spinning) along = drive > 0.0f ? gripAlong : -gripAlong;
    const float ea = gripAlong > 0.0f ? along / gripAlong : 0.0f;
    const float es = gripSide > 0.0f ? lateral / gripSide : 0.0f;
    const float demand = std::sqrt(ea * ea + es * es);
    _sliding = locked || spinning;
    if (demand > 1.0f) {
        along /= demand;
        lateral /= demand;
        _sliding = true;
    }

    const glm::vec3 com = server.GetPose(body).position;
    const glm::vec3 tyrePoint = p + up * (glm::dot(com - p, up) * (1.0f - kRollInfluence));
    server.AddForceAtPosition(body, n * load, p);
    server.AddForceAtPosition(body, forward * along + side * lateral, tyrePoint);

    _grounded = true;
    _hit.point = p;
    _hit.normal = n;
    _hit.forwardDir = forward;
    _hit.sidewaysDir = side;
    _hit.force = load;
    _hit.forwardSpeed = vf;
    _hit.sidewaysSpeed = vs;
    _hit.body = ground->body;
    _hit.collider = ground->collider;
    _rpm = vf / (glm::two_pi<float>() * radius) * 60.0f;
    // A locked wheel does not turn.
    if (!locked) _spin = std::fmod(_spin + vf / radius * dt, glm::two_pi<float>());
}

}  // namespace engine
