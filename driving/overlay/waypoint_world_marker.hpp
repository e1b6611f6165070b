#pragma once
// A world object's on-screen waypoint marker: shown while the component is
// enabled, hidden while it is disabled. The waypoint overlay (Zentrovis) draws it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class WaypointWorldMarker final : public engine::Component {
public:
    glm::vec4 color{1.0f, 0.6f, 0.1f, 1.0f};
    /// Metres above the object's origin the marker points at.
    glm::vec3 offset{0.0f, 2.0f, 0.0f};
    /// Pixels across.
    float size = 18.0f;

    glm::vec3 WorldPoint() const;
    /// Enabled markers of active objects, in enabling order.
    static std::vector<WaypointWorldMarker*> Live();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<WaypointWorldMarker>& t) {
        t.Field("color", &WaypointWorldMarker::color);
        t.Field("offset", &WaypointWorldMarker::offset);
        t.Field("size", &WaypointWorldMarker::size);
    }
};

}  // namespace game
