#pragma once
// Groups that place their active children (those not ignoring layout) in a
// row, a column or a grid, and report the size that takes to their own parent.
// Children are placed from the group's top-left: x from the left edge, y from
// the top edge down.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/layout_interfaces.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Collects the children to lay out; subclasses then compute their widths.
    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }

    RectTransform& GetRectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<LayoutGroup>& t);

protected:
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// Where content `requiredSpaceWithoutPadding` long starts, by the child alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    /// Anchors the child to the left (axis 0) or top (axis 1) edge at `pos`.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale = 1.f);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    /// Valid during one layout pass (collected at its start).
    std::vector<RectTransform*> _rectChildren;
    float _totalMin[2] = {0.f, 0.f};
    float _totalPreferred[2] = {0.f, 0.f};
    float _totalFlexible[2] = {0.f, 0.f};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
    static void Describe(TypeBuilder<HorizontalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
    static void Describe(TypeBuilder<VerticalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }
};

}  // namespace engine
