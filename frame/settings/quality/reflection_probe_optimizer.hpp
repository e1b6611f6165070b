#pragma once
// Re-renders a reflection probe only when its target (the main camera by
// default) has moved far enough or enough real time has passed, checked
// every few frames; the probe itself never renders on its own.
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/reflection_probe.hpp"

namespace game {

class ReflectionProbeOptimizer final : public engine::Component {
public:
    /// The probe sits this far above the target when it renders.
    static constexpr float kHeightAboveTarget = 5.f;
    /// Game seconds between looks for a main camera while there is no target.
    static constexpr double kTargetRetrySeconds = 1.0;

    void Start() override;
    void Update() override;
    /// Moves the probe above the target and renders it.
    void RerenderProbe();

    static void Describe(engine::TypeBuilder<ReflectionProbeOptimizer>& t) {
        t.Field("followTarget", &ReflectionProbeOptimizer::followTarget);
        t.Field("_linkedRP", &ReflectionProbeOptimizer::_linkedRP);
        t.Field("_updateEveryFrames", &ReflectionProbeOptimizer::_updateEveryFrames);
        t.Field("_updateSecs", &ReflectionProbeOptimizer::_updateSecs);
        t.Field("_updateDistance", &ReflectionProbeOptimizer::_updateDistance);
    }

    engine::Handle<engine::Transform> followTarget;
    engine::Handle<engine::ReflectionProbe> _linkedRP;
    /// At least 1.
    int _updateEveryFrames = 30;
    /// Real seconds.
    int _updateSecs = 5;
    /// Metres.
    int _updateDistance = 30;

private:
    engine::Routine WaitForTarget();

    bool _tracking = false;
    int framesCounter = 0;
    glm::vec3 lastPB{0.f};
    double lastRenderTime = 0.0;
};

}  // namespace game
