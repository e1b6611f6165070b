/*
 * Simulates particles as a list of ages, one float for each live particle, along with the play
 * state of the system. Update feeds frame time to Simulate, which ages and removes particles,
 * emits new ones and calls Finish once emission is over and the list is empty. Playing and
 * emitting are separate flags, so a stopped system goes on until its last particle has died.
 * OnEnable and OnDisable keep the system's entry in the RenderSystem's list.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

template <typename F>
void ParticleSystem::ForTree(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // A paused system resumes where it was, with its time and emission debt kept.
        if (p._paused) {
            p._paused = false;
            return;
        }
        // A system that is only running out its last particles passes this test and starts a new
        // cycle, keeping those particles.
        if (p._playing && p._emitting) return;
        p._playing = true;
        p._emitting = true;
        p._time = 0.f;
        p._emitDebt = 0.f;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        p._emitting = false;
        p._paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p._ages.clear();
        // With no particles left there is nothing to wait for, so the system finishes here instead
        // of in the next Simulate.
        if (p._playing && p._ages.empty()) p.Finish();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p._playing) p._paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p._ages.clear(); });
}

// Cuts the count to the room left: with maxParticles 100 and 98 alive, a request for 5 adds 2. A
// negative count adds none.
void ParticleSystem::Spawn(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(_ages.size()));
    _ages.insert(_ages.end(), static_cast<std::size_t>(std::clamp(count, 0, room)), 0.f);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Spawn(count);
    // Emitted particles are simulated even on a stopped system, which then stops again.
    if (!_playing) {
        _playing = true;
        _emitting = false;
    }
}

void ParticleSystem::Finish() {
    // The state is reset before the stop action runs, so a handler of stopped that calls Play
    // starts a fresh run which is not overwritten afterwards.
    _playing = false;
    _emitting = false;
    _time = 0.f;
    switch (stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: GetGameObject().SetActive(false); break;
        case ParticleSystemStopAction::Destroy: GetWorld().Destroy(&GetGameObject()); break;
        case ParticleSystemStopAction::Callback: stopped.Raise(); break;
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (!_playing || _paused || seconds <= 0.f) return;
    const float dt = seconds * std::max(simulationSpeed, 0.f);
    const float lifetime = std::max(startLifetime, 0.f);
    // Ageing comes before emission, so particles born in this step start at age 0 and are not
    // removed in the same step.
    for (float& a : _ages) a += dt;
    _ages.erase(std::remove_if(_ages.begin(), _ages.end(), [lifetime](float a) { return a >= lifetime; }), _ages.end());

    if (_emitting) {
        const float cycle = std::max(duration, 1e-3f);
        float left = dt;
        while (left > 0.f && _emitting) {
            // Emit up to the end of the cycle, then wrap (loop) or stop emitting.
            if (_time >= cycle - 1e-6f) {
                if (!loop) {
                    _emitting = false;
                    break;
                }
                _time = 0.f;
            }
            // Never steps past the end of the cycle. With a looping duration of 1, _time at 0.9
            // and dt 0.25, the first pass covers 0.1 and the second the remaining 0.15 of the new
            // cycle.
            const float step = std::min(left, cycle - _time);
            for (const ParticleBurst& b : bursts)
                if (b.time >= _time && b.time < _time + step) Spawn(b.count);
            _emitDebt += std::max(emissionRate, 0.f) * step;
            const int whole = static_cast<int>(std::floor(_emitDebt));
            // The fraction is carried over, so low rates still emit: at 10 per second a step of
            // 0.25 gives 2.5, of which 2 spawn now and 0.5 waits.
            _emitDebt -= static_cast<float>(whole);
            Spawn(whole);
            _time += step;
            left -= step;
            if (_time >= cycle - 1e-6f) {
                if (loop) _time = 0.f;
                else _emitting = false;
            }
        }
    }
    if (!_emitting && _ages.empty()) Finish();
}

void ParticleSystem::Update() {
    const TimeState& t = GetWorld().Time();
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::OnEnable() {
    RenderSystem::Of(GetWorld()).particleSystems.Add(*this);
    // Starts this system alone; others in the tree go through their own OnEnable.
    if (playOnAwake && !_playing) Play(false);
}

void ParticleSystem::OnDisable() {
    RenderSystem::Of(GetWorld()).particleSystems.Remove(*this);
    // A deactivated system starts over when it comes back.
    _ages.clear();
    // Cleared directly rather than through Finish, so disabling does not trigger the stop action.
    _playing = _emitting = _paused = false;
    _time = 0.f;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    t.Field("stopAction", &ParticleSystem::stopAction);
}

}  // namespace engine
