#pragma once
// Activates the analytics SDK once per run with the application key, a build
// setting kept in content/resources/AnalyticsSettings.json ("applicationKey").
// The key is never logged and never written anywhere.
#include <string_view>

namespace game {

class IAnalyticsSink;

class TallymarkActivator {
public:
    static constexpr std::string_view kSettingsResource = "AnalyticsSettings";

    /// Meant to run before the first scene loads; later calls in the same run
    /// answer the first one's result. False (logged, without the key) when the
    /// setting is missing or the key is not an 8-4-4-4-12 hexadecimal identifier.
    static bool Activate();
    static bool IsActivated();
    static bool IsFirstLaunch() { return true; }
    /// The activated sink of the current run (activating it on first use); null when activation failed.
    static IAnalyticsSink* Sink();
    /// 36 characters, hexadecimal groups of 8, 4, 4, 4 and 12 joined by "-".
    static bool IsWellFormedKey(std::string_view key);
};

}  // namespace game
