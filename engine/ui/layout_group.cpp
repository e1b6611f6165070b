/*
 * Measures a group's children and then places them, one axis at a time. The horizontal calculation
 * collects the children into _rectChildren, and CalcAlongAxis adds up their sizes into the
 * per-axis totals. SetChildrenAlongAxis later shares out the group's real size using that list and
 * those totals, so it must run after the calculation for the same axis. Rows and columns use the
 * same code: the isVertical flag and the axis together tell whether children are stacked or merely
 * fitted across.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/layout_utility.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

// ---- LayoutGroup ----

RectTransform& LayoutGroup::GetRectTransform() const { return *GetGameObject().ReplaceTransform<RectTransform>(); }

void LayoutGroup::Awake() { GetGameObject().ReplaceTransform<RectTransform>(); }
void LayoutGroup::OnEnable() { EnsureUiSystem(GetWorld()).AddLayoutController(*this, *this); }
void LayoutGroup::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveLayoutController(*this);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Rebuilt on each horizontal calculation and reused for the vertical one, so the horizontal
    // one has to run first.
    _rectChildren.clear();
    for (Transform* child : GetTransform().Children()) {
        auto* rc = dynamic_cast<RectTransform*>(child);
        // Skips plain transforms, inactive objects and those about to be destroyed, so they take
        // up neither room nor spacing.
        if (!rc || !rc->GetGameObject().ActiveInHierarchy() || rc->GetGameObject().IsDestroyPending()) continue;
        if (LayoutUtility::IgnoresLayout(*rc)) continue;
        _rectChildren.push_back(rc);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorAlignX(childAlignment) : AnchorAlignFromTop(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + float(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = GetRectTransform().Rect().Size()[axis];
    // With 200 available, padding of 10 on both sides and content of 100, the surplus is 80; an
    // alignment of 0.5 starts the content at 10 + 40 = 50. If the content is too long the surplus
    // is negative, and any alignment above 0 moves the start back.
    const float surplus = available - required;
    return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) {
    glm::vec2 amin = child.AnchorMin();
    glm::vec2 amax = child.AnchorMax();
    // x runs from the left edge, y from the top edge down.
    amin[axis] = amax[axis] = axis == 0 ? 0.f : 1.f;
    child.SetAnchorMin(amin);
    child.SetAnchorMax(amax);
    glm::vec2 sd = child.SizeDelta();
    // With both anchors at one point on this axis, the size delta is the size itself.
    sd[axis] = size;
    child.SetSizeDelta(sd);
    glm::vec2 ap = child.AnchoredPosition();
    const float pivot = child.Pivot()[axis];
    // `pos` is the child's near edge but the anchored position places its pivot, so the distance
    // between them is added. On x, pos 10, size 100 and pivot 0.5 give 60. On y, which grows
    // upwards, pos 10, size 100 and pivot 0.25 give -10 - 75 = -85.
    ap[axis] = axis == 0 ? pos + size * pivot * scale : -pos - size * (1.f - pivot) * scale;
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis]);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled keeps its own, so its minimum and preferred size are
    // the same and it asks for no extra.
    if (!controlSize) {
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0.f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Gives the child at least one share of the surplus, even if it asked for none or is not
    // controlled.
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = float(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.f;
    // False on the axis the children are stacked along: axis 0 for a row, axis 1 for a column.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : _rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = child->LocalScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        // Across the stack the largest child decides; along it sizes and spacing add up.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after the last child too. Three children of 50 with spacing 5 and
    // padding 20 make 185, less 5 is 180.
    if (!alongOtherAxis && !_rectChildren.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may report a preferred size below its minimum; the total must not, since placement
    // interpolates from one to the other.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = GetRectTransform().Rect().Size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float combinedPadding = float(axis == 0 ? padding.Horizontal() : padding.Vertical());
    // A copy, so that reversing does not disturb the order for the other axis.
    std::vector<RectTransform*> children = _rectChildren;
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child->LocalScale()[axis] : 1.f;
            // A flexible child may fill the inner size, another stops at its preferred size. With
            // size 200, padding 20, min 50 and preferred 100, the result is 180 or 100. The inner
            // std::max keeps the upper bound from falling below min, and a child wider than the
            // group keeps its minimum and overflows.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0.f ? size : preferred));
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // The child keeps its size and is aligned within the space it was given.
                const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, child->SizeDelta()[axis], scale);
            }
        }
        return;
    }

    float pos = float(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.f;
    const float surplus = size - _totalPreferred[axis];
    if (surplus > 0.f) {
        // When no child can grow, the whole block is shifted by the alignment; padding is taken
        // off because GetStartOffset adds it again. Otherwise the surplus is shared: 300 wide, 200
        // preferred and a total flexible of 2 give 50 per unit.
        if (_totalFlexible[axis] == 0.f)
            pos = GetStartOffset(axis, _totalPreferred[axis] - combinedPadding);
        else if (_totalFlexible[axis] > 0.f)
            flexibleMultiplier = surplus / _totalFlexible[axis];
    }
    float minMaxLerp = 0.f;
    // Avoids dividing by zero when both totals are equal. With totals of 100 and 200 in a group of
    // 150 the factor is 0.5, so a child with min 40 and preferred 80 gets 60.
    if (_totalMin[axis] != _totalPreferred[axis])
        minMaxLerp = std::clamp((size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]), 0.f, 1.f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->LocalScale()[axis] : 1.f;
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, child->SizeDelta()[axis], scale);
        }
        // Advances by the space assigned, not by the child's own size, so an uncontrolled child
        // still takes up its whole share.
        pos += childSize * scale + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Base<LayoutGroup>();
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    t.Field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth);
    t.Field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight);
    t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first: it fills the list that CalcAlongAxis goes through.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Width runs across a column, so the widest child sets it.
    CalcAlongAxis(0, true);
}

}  // namespace engine
