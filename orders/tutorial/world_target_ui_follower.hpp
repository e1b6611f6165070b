#pragma once
// Keeps an interface element (a hint arrow or label) over a world object on
// screen, hidden while the object is behind the camera.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

class WorldTargetUIFollower final : public engine::Component {
public:
    /// The active object followed when worldTarget is empty.
    std::string gameobjectName;
    engine::Handle<engine::Transform> worldTarget;
    glm::vec3 worldOffset{0.f};
    glm::vec2 screenOffset{0.f};
    /// The main camera when empty.
    engine::Handle<engine::Camera> worldCamera;
    /// The nearest canvas above the element when empty.
    engine::Handle<engine::Canvas> rootCanvas;

    /// Whether the element is shown (it is hidden by its graphics being switched off).
    bool Shown() const { return _shown; }

    void Awake() override;
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<WorldTargetUIFollower>& t) {
        t.Field("gameobjectName", &WorldTargetUIFollower::gameobjectName);
        t.Field("worldTarget", &WorldTargetUIFollower::worldTarget);
        t.Field("worldOffset", &WorldTargetUIFollower::worldOffset);
        t.Field("screenOffset", &WorldTargetUIFollower::screenOffset);
        t.Field("worldCamera", &WorldTargetUIFollower::worldCamera);
        t.Field("rootCanvas", &WorldTargetUIFollower::rootCanvas);
    }

private:
    void SetShown(bool shown);

    engine::Handle<engine::RectTransform> _rt;
    bool _shown = true;
};

}  // namespace game
