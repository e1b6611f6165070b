/*
 * Places an interface element at the screen projection of a world position, once per late update.
 * LateUpdate fills empty references, projects the target and writes the position in the form the
 * canvas mode needs, while SetShown hides the element behind the camera. Nothing moves until
 * camera, canvas, target and the rectangle cached by Awake all resolve.
 */
#include "orders/tutorial/world_target_ui_follower.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace game {

void WorldTargetUIFollower::Awake() { _rt = GetGameObject().GetComponent<engine::RectTransform>(); }

void WorldTargetUIFollower::SetShown(bool shown) {
    // LateUpdate calls this every frame, so the child search runs only when the state changes.
    if (_shown == shown) return;
    _shown = shown;
    // The graphics go, not the object: this component keeps running to bring them back.
    for (engine::Graphic* graphic : GetGameObject().GetComponentsInChildren<engine::Graphic>(true))
        graphic->SetEnabled(shown);
}

void WorldTargetUIFollower::LateUpdate() {
    engine::World& world = GetWorld();
    if (!worldCamera.Get()) worldCamera = engine::Camera::Main(world);
    if (!rootCanvas.Get()) rootCanvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    // The search repeats each frame until it succeeds, so a target created later is still picked
    // up.
    if (!worldTarget.Get() && !gameobjectName.empty()) {
        if (engine::GameObject* go = world.Find(gameobjectName)) worldTarget = &go->GetTransform();
    }
    engine::Camera* camera = worldCamera.Get();
    engine::Canvas* canvas = rootCanvas.Get();
    engine::Transform* target = worldTarget.Get();
    engine::RectTransform* rt = _rt.Get();
    if (!camera || !canvas || !target || !rt) return;

    const glm::vec3 screen = camera->WorldToScreenPoint(target->Position() + worldOffset);
    if (screen.z < 0.f) {
        SetShown(false);
        return;
    }
    SetShown(true);
    const glm::vec2 point{screen.x + screenOffset.x, screen.y + screenOffset.y};
    if (canvas->GetRenderMode() == engine::RenderMode::ScreenSpaceOverlay) {
        rt->SetPosition({point, screen.z});
        return;
    }
    // Outside overlay mode the point must be converted into the canvas's local space; if that
    // fails, the last position stays.
    auto* canvasRect = canvas->GetGameObject().GetComponent<engine::RectTransform>();
    glm::vec2 local{0.f};
    if (canvasRect &&
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, point, canvas->WorldCamera(), local))
        rt->SetAnchoredPosition(local);
}

}  // namespace game
