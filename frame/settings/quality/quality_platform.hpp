#pragma once
// The platform answers the graphics settings use: PlatformDetector's, unless
// a test stands in another device for the current test.
#include <optional>

namespace game {

class QualityPlatform {
public:
    struct Device {
        bool mobile = false;
        bool ios = false;
    };

    static bool IsMobile();
    static bool IsIOSMobile();

    /// Answers `device` until the override ends (or the statics reset between tests).
    class Override {
    public:
        explicit Override(Device device);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        std::optional<Device> _previous;
    };
};

}  // namespace game
