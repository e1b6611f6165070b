/*
 * Awake asks IsAvailable for the flag of the running platform and, when that flag is off, shrinks
 * the object to nothing or deactivates it.
 */
#include "frame/utilities/hide_on_platform.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "monetization/platform/platform_detector.hpp"

namespace game {

bool HideOnPlatform::IsAvailable() const {
    if (!PlatformDetector::IsMobile()) return AvailableOnDesktop;
    return PlatformDetector::IsIOSMobile() ? AvailableOnIOS : AvailableOnAndroid;
}

void HideOnPlatform::Awake() {
    if (IsAvailable()) return;
    if (HideWithScale) GetTransform().SetLocalScale(glm::vec3(0.f));
    else GetGameObject().SetActive(false);
}

}  // namespace game
