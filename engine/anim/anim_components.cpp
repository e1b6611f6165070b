/*
 * Registers the two animation component types under the names by which scene files refer to them.
 */
#include "engine/anim/anim_components.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/transform_animation_component.hpp"
#include "engine/core/component_types.hpp"

namespace engine {

void RegisterAnimComponents() {
    ComponentTypes::Register<Animator>("Animator");
    ComponentTypes::Register<TransformAnimation>("TransformAnimation");
}

}  // namespace engine
