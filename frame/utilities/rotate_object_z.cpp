/*
 * Turns the object each frame by speed times frame time, whatever the frame rate.
 */
#include "frame/utilities/rotate_object_z.hpp"

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace game {

void RotateObjectZ::Update() {
    GetTransform().Rotate(glm::vec3(0, 0, 1), rotationSpeed * GetWorld().Time().deltaTime, engine::Space::Self);
}

}  // namespace game
