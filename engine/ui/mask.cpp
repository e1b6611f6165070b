/*
 * Tests rays against a clip rect and tells the UI system when a clipper is enabled or disabled.
 */
#include "engine/ui/mask.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

RectTransform& UiClipper::GetRectTransform() const { return *GetGameObject().ReplaceTransform<RectTransform>(); }

bool UiClipper::Allows(const Ray& ray, bool screenSpace) const {
    const RectTransform& rt = GetRectTransform();
    glm::vec2 local;
    float t;
    if (!_cache.Intersect(rt, ray, screenSpace, local, t)) return false;
    const glm::vec4 pad = ClipPadding();
    // Moving the origin also moves the far edge, so the size gives up both sides: a 100-wide rect
    // from -50 with 10 left and 20 right spans -40 to 30.
    UiRect r = rt.Rect();
    r.x += pad.x;
    r.y += pad.y;
    r.width -= pad.x + pad.z;
    r.height -= pad.y + pad.w;
    return r.Contains(local);
}

void UiClipper::Awake() { GetGameObject().ReplaceTransform<RectTransform>(); }
void UiClipper::OnEnable() { EnsureUiSystem(GetWorld()).StructureChanged(); }
void UiClipper::OnDisable() {
    // Looked up, not ensured, so disabling does nothing when the world has no UI system.
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->StructureChanged();
}

}  // namespace engine
