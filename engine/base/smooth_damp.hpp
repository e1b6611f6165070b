#pragma once
#include <algorithm>
#include <limits>

namespace engine {

/// Moves `current` toward `target` like a critically damped spring that takes about
/// `smoothTime` seconds, keeping its speed in `velocity` between calls; never overshoots.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = std::numeric_limits<float>::infinity()) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float next = goal + (change + temp) * decay;
    if ((target - current > 0.f) == (next > target)) {
        next = target;
        velocity = deltaTime > 0.f ? (next - target) / deltaTime : 0.f;
    }
    return next;
}

}  // namespace engine
