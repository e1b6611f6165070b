#pragma once
// Rays from the camera through a point of the screen, for look-at picking. The
// ray is the engine's own (engine/base/ray.hpp), so rays from the render
// camera and from here go straight into the queries.
#include <glm/glm.hpp>

#include "engine/base/ray.hpp"

namespace engine {

/// Pixel (0,0) is the bottom-left corner; the ray starts on the near plane.
/// proj is an OpenGL-style projection (clip depth -1..1); an infinite far plane is fine.
Ray ScreenPointToRay(const glm::mat4& view, const glm::mat4& proj, glm::vec2 pixel, glm::vec2 screenSize);
/// The same with the viewport in 0..1, (0,0) bottom-left, (0.5,0.5) the centre.
Ray ViewportPointToRay(const glm::mat4& view, const glm::mat4& proj, glm::vec2 viewportPoint);

}  // namespace engine
