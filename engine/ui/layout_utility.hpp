#pragma once
// The sizes an object reports to layout, combined over its layout elements.
#include "engine/ui/rect_transform.hpp"

namespace engine {

class ILayoutElement;

class LayoutUtility {
public:
    /// axis 0: width, 1: height.
    static float GetMinSize(const RectTransform& rect, int axis);
    /// Never below the minimum.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

    /// The winning value of `property` over the enabled layout elements of the object:
    /// highest priority first, then the largest; `fallback` when none has an opinion.
    static float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const,
                                   float fallback);
    /// Whether a parent layout group should leave this child alone.
    static bool IgnoresLayout(const RectTransform& rect);
};

/// Layout on demand, for code that reads sizes right after changing content.
class LayoutRebuilder {
public:
    /// Runs the layout pass now for the layout components at and below `root`.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    /// Layout runs every frame anyway; kept for code that asks.
    static void MarkLayoutForRebuild(RectTransform&) {}
};

}  // namespace engine
