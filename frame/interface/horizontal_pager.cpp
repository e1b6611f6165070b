/*
 * Moves the scroll view one step per press and stops at the ends: with a step of 0.2, Next from
 * 0.9 gives 1 and Prev from 0.1 gives 0.
 */
#include "frame/interface/horizontal_pager.hpp"

#include <algorithm>

#include "engine/base/log.hpp"

namespace game {

void HorizontalPager::Next() {
    engine::LogInfo("Next BTN Pressed");
    if (NoDragScrollRect* scroll = scrollRect.Get())
        scroll->SetHorizontalNormalizedPosition(std::min(1.f, scroll->HorizontalNormalizedPosition() + step));
}

void HorizontalPager::Prev() {
    engine::LogInfo("Prev BTN Pressed");
    if (NoDragScrollRect* scroll = scrollRect.Get())
        scroll->SetHorizontalNormalizedPosition(std::max(0.f, scroll->HorizontalNormalizedPosition() - step));
}

}  // namespace game
