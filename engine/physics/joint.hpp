#pragma once
// Base of the joints (FixedJoint, CharacterJoint): ties the Rigidbody on this
// object to connectedBody (or to the world when none is set) at `anchor`,
// keeping their relative pose as it is when the joint forms. A joint forms at
// the next step once both bodies are in the world, and forms again if either
// body is re-made; destroying the component (Destroy) removes it. A joint whose
// connected body is destroyed holds nothing until another is set. Bodies joined
// stop colliding with each other.
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class PhysicsSystem;

class Joint : public Component {
public:
    /// None: the joint holds its body to the world.
    Handle<Rigidbody> connectedBody;
    /// In the joint's own object's local space.
    glm::vec3 anchor{0.0f};
    /// N over a step; reached, the joint breaks: "OnJointBreak" (float force) is sent to
    /// the object and the component is destroyed. Infinity: never.
    float breakForce = std::numeric_limits<float>::infinity();
    /// Kept for data: the server breaks joints on force only.
    float breakTorque = std::numeric_limits<float>::infinity();

    /// The server joint; none until it has formed.
    JointId Id() const { return _id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Joint>& t);

protected:
    virtual JointId Create(PhysicsWorld& server, BodyId body, BodyId connected, glm::vec3 worldAnchor) = 0;

private:
    friend class PhysicsSystem;
    /// Before each step: forms, re-forms or drops the server joint as the bodies are now.
    void Refresh(PhysicsSystem& system);
    /// After each step: whether it broke (then it is handled and gone).
    void CheckBroken(PhysicsSystem& system);
    void Release(PhysicsSystem* system);

    JointId _id;
    BodyId _body, _connected;
    float _appliedBreakForce = -1.0f;
    bool _broken = false;
};

}  // namespace engine
