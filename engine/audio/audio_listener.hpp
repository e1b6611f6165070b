#pragma once
// Where the world is heard from: the mixer's listener follows this object's
// position and facing (the first active listener, when there are several).
// Volume and pause are world-wide, as the static accessors say.
#include "engine/core/component.hpp"

namespace engine {

class World;

class AudioListener : public Component {
public:
    /// 0..1, scales everything heard in `world`.
    static void SetVolume(World& world, float volume);
    static float Volume(World& world);
    /// Freezes every voice of `world` except those set to ignore the listener pause.
    static void SetPause(World& world, bool paused);
    static bool IsPaused(World& world);

    void Awake() override;
};

}  // namespace engine
