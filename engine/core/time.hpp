#pragma once
#include <cstdint>

namespace engine {

/// Frame time as game code reads it. In the physics phase deltaTime reads fixedDeltaTime.
struct TimeState {
    double time = 0;               // game time (scaled) at the start of this frame
    float deltaTime = 0;           // scaled
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;           // 0 freezes game time, physics and game-time waits
    std::uint64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float maximumDeltaTime = 1.f / 3.f;  // a long hitch runs at most this much game time
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double realtimeSinceStartup = 0;
};

}  // namespace engine
