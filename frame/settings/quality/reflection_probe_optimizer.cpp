/*
 * Limits how often a reflection probe renders. A coroutine first waits for a target and then turns
 * tracking on; from there Update checks distance and elapsed time every few frames and calls
 * RerenderProbe, which resets both measures.
 */
#include "frame/settings/quality/reflection_probe_optimizer.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

namespace game {

void ReflectionProbeOptimizer::Start() { StartCoroutine(WaitForTarget()); }

engine::Routine ReflectionProbeOptimizer::WaitForTarget() {
    while (!followTarget.Get()) {
        co_await engine::NextFrame();
        if (engine::Camera* main = engine::Camera::Main(GetWorld())) followTarget = &main->GetTransform();
        co_await engine::WaitForSeconds(kTargetRetrySeconds);
    }
    lastPB = followTarget.Get()->Position();
    if (engine::ReflectionProbe* probe = _linkedRP.Get())
        probe->refreshMode = engine::ReflectionProbeRefreshMode::ViaScripting;
    _tracking = true;
}

void ReflectionProbeOptimizer::Update() {
    engine::Transform* target = followTarget.Get();
    if (!_tracking || !target) return;
    ++framesCounter;
    // The lower bound of 1 prevents a modulo by zero when the field is set to 0.
    if (framesCounter % std::max(_updateEveryFrames, 1) != 0) return;
    framesCounter = 0;
    const bool movedFar = glm::distance(target->Position(), lastPB) >= static_cast<float>(_updateDistance);
    // lastRenderTime starts at 0, so the first check is already due once the game has run for
    // _updateSecs.
    const bool due = GetWorld().Time().realtimeSinceStartup - lastRenderTime >= static_cast<double>(_updateSecs);
    if (movedFar || due) RerenderProbe();
}

void ReflectionProbeOptimizer::RerenderProbe() {
    engine::Transform* target = followTarget.Get();
    engine::ReflectionProbe* probe = _linkedRP.Get();
    if (!target || !probe) return;
    const glm::vec3 at = target->Position();
    probe->GetTransform().SetPosition(at + glm::vec3(0.f, kHeightAboveTarget, 0.f));
    // Stores the target's position without the height offset, because Update measures the distance
    // from the target itself.
    lastPB = at;
    lastRenderTime = GetWorld().Time().realtimeSinceStartup;
    probe->RenderProbe();
}

}  // namespace game
