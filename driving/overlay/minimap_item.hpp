#pragma once
// Something shown on the minimap: a dot of its colour at its object's ground
// position, while the component is enabled (switching it off hides the dot,
// as getting into a car does for the car's own marker).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class MinimapItem final : public engine::Component {
public:
    glm::vec4 color{1.0f, 0.85f, 0.1f, 1.0f};
    /// Pixels across.
    float size = 10.0f;
    /// Clicks on the dot are reported.
    bool clickable = true;

    /// Enabled items of active objects, in enabling order.
    static std::vector<MinimapItem*> Live();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<MinimapItem>& t) {
        t.Field("color", &MinimapItem::color);
        t.Field("size", &MinimapItem::size);
        t.Field("clickable", &MinimapItem::clickable);
    }
};

}  // namespace game
