#pragma once
#include <glm/vec3.hpp>

namespace game {

/// Whether a touch lies over the interface.
class TouchUtils {
public:
    /// The event system's own answer for its pointer; `touchPos` is not used.
    static bool IsPointerOverUIObject(const glm::vec3& touchPos);
    /// True when more than `allowedTouches` interface elements lie under (x, y).
    static bool IsPointerOverUIObject(const glm::vec3& touchPos, int allowedTouches);
};

}  // namespace game
