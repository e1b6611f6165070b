/*
 * Sets a camera's far plane, the world's fog and a post-processing layer from a configuration per
 * quality level. A level comes from the level-changed event, from the coroutine begun in Start or
 * from a new view-distance multiplier; these routes meet in ApplyQualitySettings, which picks the
 * configuration for ApplyConfig to write. The last started instance and the multiplier live in the
 * run's state, so the static calls also work while no component exists.
 */
#include "frame/settings/quality/camera_quality_settings.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/post_process_layer.hpp"
#include "engine/render/render_settings.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/settings/quality/quality_level_changer.hpp"
#include "frame/settings/quality/quality_platform.hpp"

namespace game {
namespace {

struct CameraQualityRun {
    engine::Handle<CameraQualitySettings> instance;
    float farClipDistanceMult = 1.f;
};

}  // namespace

CameraQualitySettings* CameraQualitySettings::Instance() {
    CameraQualityRun* run = RunState<CameraQualityRun>();
    return run ? run->instance.Get() : nullptr;
}

float CameraQualitySettings::FarClipDistanceMult() {
    const CameraQualityRun* run = RunState<CameraQualityRun>();
    return run ? run->farClipDistanceMult : 1.f;
}

void CameraQualitySettings::SetNewViewDistanceMultPerc(float newMult) {
    const float mult = newMult / 100.f;
    // The negated range test also rejects NaN, which fails both comparisons. 150 becomes 1.5 and
    // passes; 10 becomes 0.1 and is ignored.
    if (!(mult >= kMinDistanceMult && mult <= kMaxDistanceMult)) return;
    CameraQualityRun* run = RunState<CameraQualityRun>();
    if (!run) return;
    // Stored before an instance is looked for, so a multiplier pushed in early still reaches
    // settings that start later.
    run->farClipDistanceMult = mult;
    if (CameraQualitySettings* settings = run->instance.Get())
        settings->ApplyQualitySettings(QualityLevelChanger::StoredOrCurrentLevel(settings->GetWorld()));
}

void CameraQualitySettings::OnEnable() {
    _levelChanged = QualityLevelChanger::OnQualityLevelChanged().Subscribe(this, &CameraQualitySettings::ApplyQualitySettings);
}

void CameraQualitySettings::OnDisable() {
    _levelChanged.Reset();
}

void CameraQualitySettings::Start() {
    RunState<CameraQualityRun>(GetWorld()).instance = this;
    StartCoroutine(ApplyNextFrame());
}

engine::Routine CameraQualitySettings::ApplyNextFrame() {
    co_await engine::NextFrame();
    // Read after the wait, so a level changed in the meantime is the one applied.
    ApplyQualitySettings(QualityLevelChanger::StoredOrCurrentLevel(GetWorld()));
    if (AddFlareLayer && !GetGameObject().GetComponent<engine::FlareLayer>())
        GetGameObject().AddComponent<engine::FlareLayer>();
}

engine::Camera* CameraQualitySettings::MyCam() const { return GetGameObject().GetComponent<engine::Camera>(); }

void CameraQualitySettings::ApplyQualitySettings(int qualityLevel) {
    // Signed, so that a negative level compares correctly and an empty list gives the range end -1
    // instead of wrapping around. With an empty list every level is refused.
    const int count = static_cast<int>(qualityConfigs.size());
    if (qualityLevel < 0 || qualityLevel >= count) {
        engine::LogError("Quality level {} is out of range. Valid range is 0 to {}.", qualityLevel, count - 1);
        return;
    }
    ApplyConfig(qualityConfigs[static_cast<std::size_t>(qualityLevel)]);
}

void CameraQualitySettings::ApplyConfig(const CameraQualityConfig& config) {
    const bool mobile = QualityPlatform::IsMobile();
    const float baseFar = mobile ? mobileFarClipPlane : desktopFarClipPlane;
    const float baseFog = mobile ? mobileFogStartDistance : desktopFogStartDistance;
    // On desktop, factor 0.5 and multiplier 1.5 give 300 * 0.5 * 1.5 = 225, which is also where
    // the fog ends.
    const float far = baseFar * config.farClipPlaneFactor * FarClipDistanceMult();
    if (engine::Camera* cam = MyCam()) cam->farClipPlane = far;
    engine::RenderSettings& fog = engine::RenderSettings::Of(GetWorld());
    // The view-distance multiplier moves the far plane only; fog starts where the level says.
    fog.fogStartDistance = baseFog * config.fogStartDistanceFactor;
    fog.fogEndDistance = far;

    auto* layer = GetGameObject().GetComponent<engine::PostProcessLayer>();
    // A layer is added only for a level that wants it. An existing one is switched off, not
    // removed, so a later level can enable it again.
    if (!layer && config.EnablePostProcessing) layer = GetGameObject().AddComponent<engine::PostProcessLayer>();
    if (layer) layer->SetEnabled(config.EnablePostProcessing);
}

}  // namespace game
