/*
 * Pairs the concrete physics component classes with the text names they are registered under, one
 * template call per class, in a single function that takes no input.
 */
#include "engine/physics/physics_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/fixed_joint.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace engine {

void RegisterPhysicsComponents() {
    // The text is written out apart from the class name: renaming a class leaves its registered
    // name alone, editing the text changes it.
    ComponentTypes::Register<Rigidbody>("Rigidbody");
    ComponentTypes::Register<BoxCollider>("BoxCollider");
    ComponentTypes::Register<SphereCollider>("SphereCollider");
    ComponentTypes::Register<CapsuleCollider>("CapsuleCollider");
    ComponentTypes::Register<MeshCollider>("MeshCollider");
    ComponentTypes::Register<CharacterController>("CharacterController");
    ComponentTypes::Register<FixedJoint>("FixedJoint");
    ComponentTypes::Register<CharacterJoint>("CharacterJoint");
}

}  // namespace engine
