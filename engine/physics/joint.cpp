/*
 * Keeps a server joint in step with the component and its two bodies. Enabling only registers the
 * component; Refresh later compares the bodies wanted now with those recorded at forming, and
 * keeps, drops or rebuilds the joint through the derived class's Create. CheckBroken looks for a
 * break afterwards and ends the component. Both use Release to clear the joint and its records
 * together.
 */
#include "engine/physics/joint.hpp"

#include <any>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

void Joint::Describe(TypeBuilder<Joint>& t) {
    t.Field("connectedBody", &Joint::connectedBody);
    t.Field("anchor", &Joint::anchor);
    t.Field("breakForce", &Joint::breakForce);
    t.Field("breakTorque", &Joint::breakTorque);
}

void Joint::OnEnable() {
    PhysicsSystem& system = PhysicsSystem::Of(GetWorld());
    system.Track(*this);
    if (!GetComponent<Rigidbody>()) LogError("The joint on '{}' needs a Rigidbody on the same object", Name());
}

void Joint::OnDisable() { Release(PhysicsSystem::Find(GetWorld())); }

void Joint::OnDestroy() { Release(PhysicsSystem::Find(GetWorld())); }

// May run twice, as on disable and then destroy: the cleared id makes the second call harmless. A
// null system only clears the records.
void Joint::Release(PhysicsSystem* system) {
    if (system && _id.IsValid() && system->Server().Exists(_id)) system->Server().DestroyJoint(_id);
    _id = {};
    _body = {};
    _connected = {};
    _appliedBreakForce = -1.0f;
}

void Joint::Refresh(PhysicsSystem& system) {
    if (_broken) return;
    PhysicsWorld& server = system.Server();
    Rigidbody* own = IsActiveAndEnabled() && !IsDestroyPending() ? GetComponent<Rigidbody>() : nullptr;
    Rigidbody* other = connectedBody.Get();
    // Set once and since destroyed: nothing to hold on to (not the world).
    const bool connectedGone = !other && !(connectedBody == Handle<Rigidbody>());
    BodyId body = own ? own->Id() : BodyId{};
    BodyId connected = other ? other->Id() : BodyId{};
    // An unset connectedBody needs just the own body, while a set one must also have a valid
    // server id.
    const bool wanted = body.IsValid() && !connectedGone && (!other || connected.IsValid());
    const bool formed = _id.IsValid() && server.Exists(_id);
    if (formed && wanted && body == _body && connected == _connected) {
        if (_appliedBreakForce != breakForce) {
            // The server takes an impulse, so the force is multiplied by the step time: 500 N at
            // 0.02 s becomes 10 N·s. Infinity is passed as it is.
            server.SetJointBreakImpulse(_id, std::isfinite(breakForce) ? breakForce * system.LastStepSeconds()
                                                                       : breakForce);
            _appliedBreakForce = breakForce;
        }
        return;
    }
    Release(&system);
    if (!wanted) return;
    glm::vec3 worldAnchor = GetTransform().TransformPoint(anchor);
    _id = Create(server, body, connected, worldAnchor);
    if (!_id.IsValid()) return;
    _body = body;
    _connected = connected;
    if (std::isfinite(breakForce) && breakForce > 0.0f)
        server.SetJointBreakImpulse(_id, breakForce * system.LastStepSeconds());
    _appliedBreakForce = breakForce;
}

void Joint::CheckBroken(PhysicsSystem& system) {
    if (!_id.IsValid() || !system.Server().Exists(_id) || !system.Server().IsJointBroken(_id)) return;
    Release(&system);
    _broken = true;  // it must not form again before the component goes
    // The joint is already released here, so receivers see an empty Id(); the component is
    // destroyed only after they have been told.
    GetGameObject().SendMessage("OnJointBreak", std::any(breakForce));
    GetWorld().Destroy(this);
}

}  // namespace engine
