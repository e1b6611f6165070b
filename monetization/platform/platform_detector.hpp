#pragma once
// Whether the game runs on a mobile device, and which kind: fixed when the
// game is built, computed once on first use. The phone build answers mobile
// and Android; a desktop build answers false to all three, so the callers
// (graphics defaults, platform-only widgets) take their desktop paths.
#include <memory>
#include <string_view>

#include "engine/reflect/type_description.hpp"

namespace game {

/// content/resources/PlatformDetectorSO.json. Editor overrides; not read by the game.
struct PlatformDetectorAsset {
    bool EditorIsMobile = false;
    bool EditorIsIOSMobile = false;
    bool EditorIsAndroidMobile = false;
    static void Describe(engine::TypeBuilder<PlatformDetectorAsset>& t) {
        t.Field("EditorIsMobile", &PlatformDetectorAsset::EditorIsMobile);
        t.Field("EditorIsIOSMobile", &PlatformDetectorAsset::EditorIsIOSMobile);
        t.Field("EditorIsAndroidMobile", &PlatformDetectorAsset::EditorIsAndroidMobile);
    }
};

class PlatformDetector {
public:
    static constexpr std::string_view kResourceName = "PlatformDetectorSO";

    /// The asset, loaded on first use and cached; null when missing.
    static std::shared_ptr<const PlatformDetectorAsset> Get();

    static bool IsMobile();
    static bool IsIOSMobile();
    static bool IsAndroidMobile();

    /// The build's constant answers.
    static constexpr bool IsMobileInit() { return kMobile; }
    static constexpr bool IsIOSMobileInit() { return kIOS; }
    static constexpr bool IsAndroidMobileInit() { return kAndroid; }

    static void Initialize();

private:
#if defined(__ANDROID__)
    static constexpr bool kMobile = true, kIOS = false, kAndroid = true;
#elif defined(__APPLE__) && defined(GARAGE_IOS_BUILD)
    static constexpr bool kMobile = true, kIOS = true, kAndroid = false;
#else
    static constexpr bool kMobile = false, kIOS = false, kAndroid = false;
#endif
};

}  // namespace game
