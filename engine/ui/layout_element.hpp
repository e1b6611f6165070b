/*
 * Holds layout sizes set by hand and hands them out through the layout interfaces without
 * calculating anything. The sizes start at -1, so an element has a say only in those that were
 * set. The getters read the fields directly, so a change shows the next time they are asked.
 */
#pragma once
// Overrides the sizes an object reports to its layout group (or takes it out of the group).
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/layout_interfaces.hpp"

namespace engine {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout = false;
    /// Canvas units; negative: not set.
    float minWidth = -1.f;
    float minHeight = -1.f;
    // Zero is an opinion: 0 asks for no width at all, while -1 leaves the answer to other
    // elements.
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
    float flexibleWidth = -1.f;
    float flexibleHeight = -1.f;
    // One above the interface's default of 0, so a size set here wins over an Image or a layout
    // group on the same object.
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    bool IgnoreLayout() const override { return ignoreLayout; }

    static void Describe(TypeBuilder<LayoutElement>& t) {
        t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
        t.Field("minWidth", &LayoutElement::minWidth);
        t.Field("minHeight", &LayoutElement::minHeight);
        t.Field("preferredWidth", &LayoutElement::preferredWidth);
        t.Field("preferredHeight", &LayoutElement::preferredHeight);
        t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
        t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
        t.Field("layoutPriority", &LayoutElement::layoutPriority);
    }
};

}  // namespace engine
