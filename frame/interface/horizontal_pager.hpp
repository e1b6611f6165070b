#pragma once
// Two buttons step a horizontal scroll view left and right by a fraction of
// its range. The scroll view is a plain one that the pager alone moves.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace game {

/// A scroll view of its own kind for the pager; it behaves as the engine's.
class NoDragScrollRect final : public engine::ScrollRect {
public:
    static void Describe(engine::TypeBuilder<NoDragScrollRect>& t) { t.Base<engine::ScrollRect>(); }
};

class HorizontalPager final : public engine::Component {
public:
    engine::Handle<NoDragScrollRect> scrollRect;
    /// Fraction of the range (0 = left end, 1 = right end) per press.
    float step = 0.2f;

    void Next();
    void Prev();

    static void Describe(engine::TypeBuilder<HorizontalPager>& t) {
        t.Field("scrollRect", &HorizontalPager::scrollRect);
        t.Field("step", &HorizontalPager::step);
    }
};

}  // namespace game
