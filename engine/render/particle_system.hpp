#pragma once
// A particle emitter with a CPU simulation of particle ages only (a front end
// gives them looks later). The state machine is real: a system plays, emits
// for `duration` seconds (forever when looping), stops emitting, and stops
// playing once its last particle has died.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/render_list.hpp"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
/// What happens once a system has stopped and its particles are gone.
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };

struct ParticleBurst {
    /// Seconds into the cycle.
    float time = 0.f;
    int count = 10;
    static void Describe(TypeBuilder<ParticleBurst>& t) {
        t.Field("time", &ParticleBurst::time);
        t.Field("count", &ParticleBurst::count);
    }
};

class ParticleSystem final : public RenderComponent {
public:
    /// Seconds of one emission cycle.
    float duration = 5.f;
    bool loop = true;
    bool playOnAwake = true;
    /// Seconds each particle lives.
    float startLifetime = 5.f;
    float startSpeed = 5.f;
    float startSize = 1.f;
    glm::vec4 startColor{1.f};
    /// Particles per second while emitting.
    float emissionRate = 10.f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float simulationSpeed = 1.f;
    bool useUnscaledTime = false;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

    /// Starts (or resumes after Pause); on a playing system it does nothing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Spawns `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);
    /// Advances the system by `seconds` (what each frame does with its delta time).
    void Simulate(float seconds);

    /// Playing (not paused) and either emitting or with particles alive.
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsEmitting() const { return _playing && _emitting && !_paused; }
    bool IsPaused() const { return _paused; }
    bool IsStopped() const { return !_playing && !_paused; }
    bool IsAlive() const { return !_ages.empty() || IsEmitting(); }
    int ParticleCount() const { return static_cast<int>(_ages.size()); }
    /// Seconds into the current cycle.
    float Time() const { return _time; }
    /// Ages in seconds of the live particles (the front end places them).
    const std::vector<float>& ParticleAges() const { return _ages; }

    /// Raised when the system stops with stopAction Callback.
    Event<> stopped;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(TypeBuilder<ParticleSystem>& t);

private:
    void Spawn(int count);
    template <typename F>
    void ForTree(bool withChildren, F&& fn);
    void Finish();

    std::vector<float> _ages;
    float _time = 0.f;
    float _emitDebt = 0.f;
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
};

}  // namespace engine
