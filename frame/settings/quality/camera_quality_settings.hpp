#pragma once
// Adapts the main camera to the quality level: far clipping distance, fog
// distances and post-processing per level, on a platform base distance, with
// a view-distance multiplier that remote configuration may push in.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class Camera;
}

namespace game {

class CameraQualitySettings final : public engine::Component {
public:
    struct CameraQualityConfig {
        float farClipPlaneFactor = 1.f;
        float fogStartDistanceFactor = 1.f;
        bool EnablePostProcessing = true;

        static void Describe(engine::TypeBuilder<CameraQualityConfig>& t) {
            t.Field("farClipPlaneFactor", &CameraQualityConfig::farClipPlaneFactor);
            t.Field("fogStartDistanceFactor", &CameraQualityConfig::fogStartDistanceFactor);
            t.Field("EnablePostProcessing", &CameraQualityConfig::EnablePostProcessing);
        }
    };

    /// Accepted view-distance multipliers (SetNewViewDistanceMultPerc / 100).
    static constexpr float kMinDistanceMult = 0.2f;
    static constexpr float kMaxDistanceMult = 6.0f;

    /// The settings that started last in this run; null when none is alive.
    static CameraQualitySettings* Instance();
    /// The view-distance multiplier of this run (1 until one is pushed in).
    static float FarClipDistanceMult();
    /// Percent, 20..600; anything else is ignored. Re-applies the current level at once.
    static void SetNewViewDistanceMultPerc(float newMult);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Logged and ignored for a level without a configuration.
    void ApplyQualitySettings(int qualityLevel);
    void ApplyConfig(const CameraQualityConfig& config);

    static void Describe(engine::TypeBuilder<CameraQualitySettings>& t) {
        t.Field("qualityConfigs", &CameraQualitySettings::qualityConfigs);
        t.Field("mobileFarClipPlane", &CameraQualitySettings::mobileFarClipPlane);
        t.Field("mobileFogStartDistance", &CameraQualitySettings::mobileFogStartDistance);
        t.Field("desktopFarClipPlane", &CameraQualitySettings::desktopFarClipPlane);
        t.Field("desktopFogStartDistance", &CameraQualitySettings::desktopFogStartDistance);
        t.Field("AddFlareLayer", &CameraQualitySettings::AddFlareLayer);
    }

    /// By level index.
    std::vector<CameraQualityConfig> qualityConfigs;
    /// Metres.
    float mobileFarClipPlane = 150.f;
    float mobileFogStartDistance = 100.f;
    float desktopFarClipPlane = 300.f;
    float desktopFogStartDistance = 200.f;
    bool AddFlareLayer = true;

private:
    engine::Routine ApplyNextFrame();
    engine::Camera* MyCam() const;

    engine::Subscription _levelChanged;
};

}  // namespace game
