#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/reflect/type_description.hpp"
#include "engine/render/render_list.hpp"

namespace engine {

enum class ReflectionProbeMode { Baked = 0, Realtime = 1, Custom = 2 };
enum class ReflectionProbeRefreshMode { OnAwake = 0, EveryFrame = 1, ViaScripting = 2 };

/// Captures its surroundings for reflections. A front end renders it when asked
/// (RenderProbe) or as its refresh mode says.
class ReflectionProbe final : public RenderComponent {
public:
    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    ReflectionProbeRefreshMode refreshMode = ReflectionProbeRefreshMode::OnAwake;
    /// Box of influence, metres, around the object.
    glm::vec3 size{10.f};
    int resolution = 128;
    float intensity = 1.f;
    int importance = 1;

    /// Asks for a render; returns an id for IsFinishedRendering.
    int RenderProbe();
    /// Renders are served within the frame they were asked in.
    bool IsFinishedRendering(int renderId) const { return renderId > 0 && renderId <= _renderCount; }
    /// How many renders were asked for, and in which frame the last one was.
    int RenderCount() const { return _renderCount; }
    std::uint64_t LastRenderFrame() const { return _lastRenderFrame; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<ReflectionProbe>& t) {
        t.Field("mode", &ReflectionProbe::mode);
        t.Field("refreshMode", &ReflectionProbe::refreshMode);
        t.Field("size", &ReflectionProbe::size);
        t.Field("resolution", &ReflectionProbe::resolution);
        t.Field("intensity", &ReflectionProbe::intensity);
        t.Field("importance", &ReflectionProbe::importance);
    }

private:
    int _renderCount = 0;
    std::uint64_t _lastRenderFrame = 0;
};

}  // namespace engine
