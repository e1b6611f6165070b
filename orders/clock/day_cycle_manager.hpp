#pragma once
// A short visual day-night cycle of its own: sky, sun, moon and stars follow a
// phase in [0, 1) that wraps every DayDuration real seconds. It does not read
// the working-day clock.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"

namespace game {

/// A curve over [0, 1] from keys, linear between them and flat beyond the ends.
struct PhaseCurve {
    struct Key {
        float time = 0.f;
        float value = 0.f;
        static void Describe(engine::TypeBuilder<Key>& t) {
            t.Field("time", &Key::time);
            t.Field("value", &Key::value);
        }
    };
    /// Sorted by time; empty evaluates to 0.
    std::vector<Key> keys;

    float Evaluate(float time) const;

    static void Describe(engine::TypeBuilder<PhaseCurve>& t) { t.Field("keys", &PhaseCurve::keys); }
};

class DayCycleManager final : public engine::Component {
public:
    static constexpr float kStarsFrom = 0.48f;

    float TimeOfDay = 0.f;
    float DayDuration = 30.f;
    PhaseCurve SunCurve;
    PhaseCurve MoonCurve;
    PhaseCurve SkyboxCurve;
    /// Material names; the scene's skybox material receives their blend.
    std::string DaySkybox;
    std::string NightSkybox;
    engine::Handle<engine::ParticleSystem> Stars;
    engine::Handle<engine::Light> Sun;
    engine::Handle<engine::Light> Moon;
    float sunIntensity = 1.f;
    float moonIntensity = 1.f;
    std::vector<engine::Handle<engine::Light>> light;

    bool StarsOn() const { return _starsOn; }

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<DayCycleManager>& t) {
        t.Field("TimeOfDay", &DayCycleManager::TimeOfDay);
        t.Field("DayDuration", &DayCycleManager::DayDuration);
        t.Field("SunCurve", &DayCycleManager::SunCurve);
        t.Field("MoonCurve", &DayCycleManager::MoonCurve);
        t.Field("SkyboxCurve", &DayCycleManager::SkyboxCurve);
        t.Field("DaySkybox", &DayCycleManager::DaySkybox);
        t.Field("NightSkybox", &DayCycleManager::NightSkybox);
        t.Field("Stars", &DayCycleManager::Stars);
        t.Field("Sun", &DayCycleManager::Sun);
        t.Field("Moon", &DayCycleManager::Moon);
        t.Field("light", &DayCycleManager::light);
    }

private:
    void BlendSky(float blend);
    void SetStars(bool on);

    bool _starsOn = false;
    bool _skyWarned = false;
};

}  // namespace game
