/*
 * Answers what sizes an object wants by asking its active layout components, and whether a parent
 * group should pass it over. The size getters choose a member function for the axis and hand it to
 * GetLayoutProperty, which settles disagreements by priority. Results are worked out anew on each
 * call, so a changed component shows up at once.
 */
#include "engine/ui/layout_utility.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/layout_interfaces.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const,
                                       float fallback) {
    float value = fallback;
    int best = std::numeric_limits<int>::min();
    for (const auto& c : rect.GetGameObject().Components()) {
        if (c->IsDestroyPending() || (c->IsBehaviour() && !c->IsActiveAndEnabled())) continue;
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e) continue;
        const int priority = e->LayoutPriority();
        if (priority < best) continue;
        const float v = (e->*property)();
        // A negative value means no opinion. Skipping it before `best` is raised lets a lower
        // priority answer: with 30 and 50 at priority 0 and -1 at priority 1 the result is 50, but
        // 20 in place of -1 would win.
        if (v < 0.f) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float pref =
        GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0.f);
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0.f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.GetGameObject().Components()) {
        if (c->IsDestroyPending() || (c->IsBehaviour() && !c->IsActiveAndEnabled())) continue;
        // One active ignorer is enough, whatever the other components say.
        if (auto* i = dynamic_cast<const ILayoutIgnorer*>(c.get()); i && i->IgnoreLayout()) return true;
    }
    return false;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    EnsureUiSystem(root.GetWorld()).RunLayout(&root);
}

}  // namespace engine
