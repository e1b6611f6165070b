/*
 * Drives the target's X and Y scale with a triangle wave computed from game time, leaving Z as it
 * is.
 */
#include "frame/utilities/scale_pulse_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace game {

void ScalePulse2D::Awake() {
    if (pulseDuration < 0.01f) pulseDuration = 0.01f;
}

void ScalePulse2D::Update() {
    engine::GameObject* go = target.Get();
    if (!go) {
        engine::LogWarning("ScalePulse2D: Target не задан");
        return;
    }
    // Repeats Awake's floor because the field can change later; zero would divide by zero.
    const double half = std::max(pulseDuration, 0.01f) / 2.0;
    double u = std::fmod((GetWorld().Time().time + phaseOffset) / half, 2.0);
    // fmod keeps the dividend's sign: a negative offset giving -0.5 becomes 1.5.
    if (u < 0) u += 2.0;
    const float p = std::clamp(static_cast<float>(1.0 - std::fabs(u - 1.0)), 0.f, 1.f);
    engine::Transform& tr = go->GetTransform();
    const glm::vec3 current = tr.LocalScale();
    tr.SetLocalScale({minScale.x + (maxScale.x - minScale.x) * p, minScale.y + (maxScale.y - minScale.y) * p,
                      current.z});
}

}  // namespace game
