#pragma once
// What interface code needs from a camera component (camera and world-space
// canvases): rays through screen points and the projection of world points.
// A null camera means screen space: rays run straight into the screen along +z.
// `screen` is the screen size in pixels, used for null cameras and the canvas size.
#include <glm/glm.hpp>

#include "engine/base/ray.hpp"

namespace engine {

class Camera;

namespace ui_camera {
/// `pixel` from the bottom-left; `screen` is the screen size in pixels.
Ray ScreenPointToRay(const Camera* camera, glm::vec2 pixel, glm::vec2 screen);
/// x, y in pixels; z the distance in front of the camera (negative: behind).
glm::vec3 WorldToScreenPoint(const Camera* camera, glm::vec3 world, glm::vec2 screen);
/// Cameras with a higher depth draw later; their canvases are hit first.
float Depth(const Camera* camera);
/// World height seen at `distance` in front of the camera.
float ViewHeightAt(const Camera* camera, float distance, glm::vec2 screen);
}  // namespace ui_camera

}  // namespace engine
