/*
 * Answers the platform questions from flags filled once from the build's constants, and separately
 * loads and caches the detector asset. Each query calls Initialize() first, so callers need no
 * set-up, and the asset has no say in the answers.
 */
#include "monetization/platform/platform_detector.hpp"

#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"

namespace game {
namespace {

struct Flags {
    bool initialized = false;
    bool isMobileDevice = false;
    bool isIOSDevice = false;
    bool isAndroidDevice = false;
    // Filled by Get(), independently of `initialized`.
    std::shared_ptr<const PlatformDetectorAsset> cacheObj;
};
engine::ResettableStatic<Flags> gFlags;

}  // namespace

std::shared_ptr<const PlatformDetectorAsset> PlatformDetector::Get() {
    // A failed load leaves this null, so a later call tries again; with no current world nothing
    // is loaded.
    if (!gFlags->cacheObj) {
        if (engine::World* world = engine::World::Current())
            gFlags->cacheObj = world->GetContent().Load<PlatformDetectorAsset>(kResourceName);
    }
    return gFlags->cacheObj;
}

void PlatformDetector::Initialize() {
    Flags& f = *gFlags;
    if (f.initialized) return;
    f.initialized = true;
    f.isMobileDevice = IsMobileInit();
    f.isIOSDevice = IsIOSMobileInit();
    f.isAndroidDevice = IsAndroidMobileInit();
}

bool PlatformDetector::IsMobile() {
    Initialize();
    return gFlags->isMobileDevice;
}

bool PlatformDetector::IsIOSMobile() {
    Initialize();
    return gFlags->isIOSDevice;
}

bool PlatformDetector::IsAndroidMobile() {
    Initialize();
    return gFlags->isAndroidDevice;
}

}  // namespace game
