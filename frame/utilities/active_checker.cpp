/*
 * Switches its own object on or off by platform at each enable, calling SetActive only on a real
 * change.
 */
#include "frame/utilities/active_checker.hpp"

#include "engine/core/game_object.hpp"
#include "monetization/platform/platform_detector.hpp"

namespace game {

void ActiveChecker::OnEnable() {
    const bool active = PlatformDetector::IsMobile() ? activeOnMobile : !activeOnMobile;
    if (GetGameObject().ActiveSelf() != active) GetGameObject().SetActive(active);
}

}  // namespace game
