/*
 * Answers view questions for an optional camera: with one it forwards to it or computes from its
 * lens settings, and without one it treats screen pixels as world units.
 */
#include "engine/ui/ui_camera.hpp"

#include <cmath>

#include "engine/render/camera.hpp"

namespace engine::ui_camera {

Ray ScreenPointToRay(const Camera* camera, glm::vec2 pixel, glm::vec2) {
    if (!camera) return Ray{glm::vec3(pixel, 0.f), glm::vec3(0.f, 0.f, 1.f)};
    return camera->ScreenPointToRay(pixel);
}

glm::vec3 WorldToScreenPoint(const Camera* camera, glm::vec3 world, glm::vec2) {
    if (!camera) return world;
    return camera->WorldToScreenPoint(world);
}

float Depth(const Camera* camera) { return camera ? camera->depth : 0.f; }

float ViewHeightAt(const Camera* camera, float distance, glm::vec2 screen) {
    if (!camera) return screen.y;
    if (camera->orthographic) return 2.f * camera->orthographicSize;
    // Half the view angle spans half the height: 60 degrees at distance 10 gives about 11.55.
    return 2.f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
}

}  // namespace engine::ui_camera
