#include "frame/utilities/debug_mouse_area.hpp"

#include "engine/core/world.hpp"

namespace game {

void DebugMouseArea::LateUpdate() {
    const glm::ivec2 screen = GetWorld().Input().ScreenSize();
    centerX = screen.x / 2.f;
    centerY = screen.y / 2.f;
}

glm::vec4 DebugMouseArea::GetRect() const {
    return {centerX - halfWidth, centerY - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

}  // namespace game
