/*
 * Resizes an object's rect, one axis at a time, to the minimum or preferred size that
 * LayoutUtility reports for it. The UI system holds the component as a layout controller from
 * OnEnable to OnDisable.
 */
#include "engine/ui/content_size_fitter.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/layout_utility.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void ContentSizeFitter::Awake() { GetGameObject().ReplaceTransform<RectTransform>(); }
void ContentSizeFitter::OnEnable() { EnsureUiSystem(GetWorld()).AddLayoutController(*this, *this); }
void ContentSizeFitter::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveLayoutController(*this);
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    // An unconstrained axis returns before the rect is touched, so its size stays as it was.
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rt = *GetGameObject().ReplaceTransform<RectTransform>();
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

}  // namespace engine
