/*
 * Keeps a rect's size and local position in step with its anchors, pivot, anchored position and
 * size delta. Setters store their value, then call ApplyPosition, UpdateRect or both, depending on
 * what the value affects, and UpdateRect carries a changed rect down to the rect children. Control
 * also runs the other way: OnPoseChanged takes in moves and reparenting done through the plain
 * transform and works the anchored position out from them.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

UiRect RectTransform::ParentRect() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->_rect;
    return {};
}

glm::vec2 RectTransform::AnchorReference(const UiRect& parent) const {
    // The pivot picks a point between the two anchors. With anchors 0 and 1 and pivot 0.5 in a
    // 400-wide parent starting at -200, the reference is -200 + 400 * 0.5 = 0.
    const glm::vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parent.Min() + parent.Size() * anchor;
}

void RectTransform::ApplyPosition() {
    const glm::vec3 lp = LocalPosition();
    const glm::vec3 want(AnchorReference(ParentRect()) + _anchoredPosition, lp.z);
    // Both records are set before the write, so that OnPoseChanged finds them matching and does
    // not mistake this write for an outside move.
    _rectParent = Parent();
    _appliedLocal = want;
    if (want != lp) SetLocalPosition(want);
}

void RectTransform::UpdateRect() {
    const UiRect parent = ParentRect();
    const glm::vec2 size = parent.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    const UiRect next{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // An unchanged rect gives the children nothing new to follow, so the walk down ends here. A
    // pivot change alone shifts the rect's origin and does go on.
    if (next == _rect) return;
    // Must be stored before the loop, because the children read it through ParentRect().
    _rect = next;
    ++_rectVersion;
    for (Transform* child : Children()) {
        if (auto* rc = dynamic_cast<RectTransform*>(child)) {
            rc->ApplyPosition();
            rc->UpdateRect();
        }
    }
}

void RectTransform::AnchorsChanged() {
    ApplyPosition();
    UpdateRect();
}

void RectTransform::OnPoseChanged() {
    const glm::vec3 lp = LocalPosition();
    if (Parent() != _rectParent) {
        _rectParent = Parent();
        // The canvas, groups and masks above its graphics may differ now.
        if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->StructureChanged();
        // _appliedLocal starts as NaN, which compares unequal to any position, so the first pose
        // seen is adopted and not overwritten.
        if (lp != _appliedLocal) {
            // Reparented keeping the world pose: the anchored position follows the new place.
            _anchoredPosition = glm::vec2(lp) - AnchorReference(ParentRect());
            _appliedLocal = lp;
        } else {
            // Reparented keeping local values: the anchors place it in the new parent.
            ApplyPosition();
        }
        // The new parent may have another size, which matters where the anchors span part of it.
        UpdateRect();
    } else if (lp != _appliedLocal) {
        _anchoredPosition = glm::vec2(lp) - AnchorReference(ParentRect());
        _appliedLocal = lp;
    }
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    if (v == _anchorMin) return;
    _anchorMin = v;
    AnchorsChanged();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (v == _anchorMax) return;
    _anchorMax = v;
    AnchorsChanged();
}

void RectTransform::SetPivot(glm::vec2 v) {
    if (v == _pivot) return;
    _pivot = v;
    AnchorsChanged();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    _anchoredPosition = v;
    ApplyPosition();
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 v) {
    const glm::vec3 lp = LocalPosition();
    if (lp.z != v.z) {
        // z first, so the position write below sees only the anchored change.
        _appliedLocal = {lp.x, lp.y, v.z};
        SetLocalPosition(_appliedLocal);
    }
    // ApplyPosition takes z from the current local position, so v.z has to be in place by now.
    SetAnchoredPosition(glm::vec2(v));
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    UpdateRect();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // The upper-right corner stays put. From zero offsets with pivot 0.5, a v of (10, 20) gives a
    // size delta of (-10, -20) and an anchored position of (5, 10), which leaves OffsetMax() at 0.
    const glm::vec2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += offset * (glm::vec2(1.f) - _pivot);
    ApplyPosition();
    UpdateRect();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    // The mirror case: growth is shared out by the pivot so that OffsetMin() keeps its value.
    const glm::vec2 offset = v - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += offset * _pivot;
    ApplyPosition();
    UpdateRect();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    glm::vec2 sd = _sizeDelta;
    // Takes off what the anchors already span: 100 wide in a 400-wide parent with anchors 0 and 1
    // needs 100 - 400 = -300.
    sd[i] = size - ParentRect().Size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchorValue = fromEnd ? 1.f : 0.f;
    // With both anchors on one edge the span is zero, so the size delta is the whole size. The
    // other axis is untouched.
    _anchorMin[axis] = anchorValue;
    _anchorMax[axis] = anchorValue;
    _sizeDelta[axis] = size;
    // Measures from the edge to the pivot. For the top edge, inset 15, size 50 and pivot 0.5 this
    // is -15 - 25 = -40.
    _anchoredPosition[axis] = fromEnd ? -inset - size * (1.f - _pivot[axis]) : inset + size * _pivot[axis];
    ApplyPosition();
    UpdateRect();
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const UiRect& r = _rect;
    return {glm::vec3(r.XMin(), r.YMin(), 0.f), glm::vec3(r.XMin(), r.YMax(), 0.f), glm::vec3(r.XMax(), r.YMax(), 0.f),
            glm::vec3(r.XMax(), r.YMin(), 0.f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const glm::mat4 m = LocalToWorldMatrix();
    for (auto& c : corners) c = glm::vec3(m * glm::vec4(c, 1.f));
    return corners;
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
    t.Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
    t.Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
    t.Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
    t.Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

}  // namespace engine
