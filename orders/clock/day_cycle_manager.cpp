/*
 * Advances a wrapping phase each frame and derives the whole sky from it: the skybox blend, which
 * light counts as the sun, both lights' angle and strength, and the stars. Start must sample the
 * lights' intensities before Update scales them.
 */
#include "orders/clock/day_cycle_manager.hpp"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"

namespace game {

// Walks to the first segment ending at or after the time, which relies on sorted keys. With keys
// (0, 0) and (0.5, 1), time 0.25 gives 0.5.
float PhaseCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (time > b.time) continue;
        const float span = b.time - a.time;
        return span <= 0.f ? b.value : a.value + (b.value - a.value) * (time - a.time) / span;
    }
    return keys.back().value;
}

void DayCycleManager::Start() {
    // Kept as a fixed base: scaling the light's current intensity instead would compound the curve
    // frame after frame.
    if (engine::Light* sun = Sun.Get()) sunIntensity = sun->intensity;
    if (engine::Light* moon = Moon.Get()) moonIntensity = moon->intensity;
    SetStars(true);
}

void DayCycleManager::Update() {
    // Zero or negative durations fall back to 30 s, which also avoids a division by zero.
    const float duration = DayDuration > 0.f ? DayDuration : 30.f;
    TimeOfDay += GetWorld().Time().deltaTime / duration;
    // Subtracting keeps the overshoot, so 1.003 carries on at 0.003.
    if (TimeOfDay >= 1.f) TimeOfDay -= 1.f;

    const float sky = SkyboxCurve.Evaluate(TimeOfDay);
    BlendSky(sky);
    engine::RenderSettings& settings = engine::RenderSettings::Of(GetWorld());
    settings.sun = sky > 0.1f ? Sun : Moon;  // lighting follows settings.sun from the next draw
    if (engine::Light* sun = Sun.Get()) {
        sun->GetTransform().SetLocalEulerAngles({TimeOfDay * 360.f, 180.f, 0.f});
        sun->intensity = sunIntensity * SunCurve.Evaluate(TimeOfDay);
    }
    if (engine::Light* moon = Moon.Get()) {
        moon->GetTransform().SetLocalEulerAngles({TimeOfDay * 360.f + 180.f, 180.f, 0.f});
        moon->intensity = moonIntensity * MoonCurve.Evaluate(TimeOfDay);
    }
    SetStars(TimeOfDay >= kStarsFrom);
}

// A blend of 1 gives the day material's values, 0 the night's. Properties missing from the night
// material stay untouched, and nothing is written unless all three materials are found.
void DayCycleManager::BlendSky(float blend) {
    engine::World& world = GetWorld();
    const std::string& current = engine::RenderSettings::Of(world).skybox;
    if (current.empty() || DaySkybox.empty() || NightSkybox.empty()) return;
    if (current == DaySkybox || current == NightSkybox) {
        // Writing the blend into one of its own ends would change that asset for good.
        if (!_skyWarned) engine::LogWarning("DayCycleManager: the scene's skybox '{}' is one of the two ends", current);
        _skyWarned = true;
        return;
    }
    std::shared_ptr<engine::Material> sky = engine::Material::Find(world, current);
    std::shared_ptr<engine::Material> day = engine::Material::Find(world, DaySkybox);
    std::shared_ptr<engine::Material> night = engine::Material::Find(world, NightSkybox);
    if (!sky || !day || !night) return;
    const float b = std::clamp(blend, 0.f, 1.f);
    for (const auto& [name, dayColor] : day->Colors())
        if (night->HasProperty(name)) sky->SetColor(name, glm::mix(night->GetColor(name), dayColor, b));
    for (const auto& [name, dayValue] : day->Floats())
        if (night->HasProperty(name)) sky->SetFloat(name, night->GetFloat(name) + (dayValue - night->GetFloat(name)) * b);
}

// Called every frame, so it acts only when the wanted state differs from the last one or from what
// the particle system is really doing.
void DayCycleManager::SetStars(bool on) {
    engine::ParticleSystem* stars = Stars.Get();
    if (!stars || (on == _starsOn && stars->IsPlaying() == on)) {
        _starsOn = on;
        return;
    }
    _starsOn = on;
    if (on) stars->Play();
    else stars->Stop();
}

}  // namespace game
