// The frame loop: the per-kind update lists, pending starts and World::Frame
// with its phases in their fixed order.
#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"

namespace engine {

// ---- update lists ----

void World::AddToLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (!(c._updateMask & (1 << k)) || c._listIndex[k] >= 0) continue;
        c._listIndex[k] = static_cast<std::int32_t>(_lists[k].size());
        _lists[k].push_back(&c);
    }
}

void World::RemoveFromLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c._listIndex[k] < 0) continue;
        // Leave a hole: the list may be under iteration. Compacted after the phase.
        _lists[k][static_cast<std::size_t>(c._listIndex[k])] = nullptr;
        c._listIndex[k] = -1;
        _listsDirty = true;
    }
}

void World::CompactLists() {
    if (!_listsDirty) return;
    _listsDirty = false;
    for (int k = 0; k < 3; ++k) {
        auto& l = _lists[k];
        std::size_t out = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (!l[i]) continue;
            l[i]->_listIndex[k] = static_cast<std::int32_t>(out);
            l[out++] = l[i];
        }
        l.resize(out);
    }
}

void World::RunList(ListKind kind, void (Component::*fn)()) {
    auto& l = _lists[kind];
    // Components added during the pass wait for the next one (they have not started).
    const std::size_t n = l.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (!c || !c->_started) continue;
        (c->*fn)();
    }
    CompactLists();
}

void World::RunPendingStarts() {
    // Starts queued by a Start run in this same pass (bounded by the queue itself).
    while (!_pendingStarts.empty()) {
        auto batch = std::move(_pendingStarts);
        _pendingStarts.clear();
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c) continue;
            c->_startQueued = false;
            if (c->_started || c->_destroyPending || c->_gameObject->_destroyPending) continue;
            if (!c->_enableCalled) continue;  // disabled again: starts when next enabled
            c->_started = true;
            c->Start();
        }
    }
}

// ---- frame ----

void World::Frame(double deltaSeconds) {
    if (deltaSeconds < 0) deltaSeconds = 0;
    auto& t = _time;
    t.frameCount++;
    t.unscaledDeltaTime = static_cast<float>(deltaSeconds);
    t.unscaledTime += deltaSeconds;
    t.realtimeSinceStartup += deltaSeconds;
    const double clamped = std::min<double>(deltaSeconds, t.maximumDeltaTime);
    t.deltaTime = static_cast<float>(clamped * t.timeScale);
    t.time += t.deltaTime;
    auto clock = [&] {
        _scheduler.SetClock({t.time, t.unscaledTime, t.frameCount, t.fixedStepCount});
    };
    clock();

    // Input latches first, so every phase of this frame reads the same key state.
    _input.BeginFrame(t.unscaledDeltaTime);
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->BeginFrame(*this);

    // Scenes asked for last frame exist before anything of this frame runs.
    ProcessPendingLoads();
    RunPendingStarts();

    // Physics: as many fixed steps as game time needs.
    _fixedAccumulator += t.deltaTime;
    const float savedDelta = t.deltaTime;
    while (t.fixedDeltaTime > 0 && _fixedAccumulator >= t.fixedDeltaTime - 1e-9) {
        _fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        RunList(kFixedList, &Component::FixedUpdate);
        for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->PhysicsStep(*this, t.fixedDeltaTime);
        t.fixedStepCount++;
        clock();
        _scheduler.ResumeAfterFixedStep();
        t.inFixedStep = false;
        t.deltaTime = savedDelta;
    }

    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->InputEvents(*this);
    RunList(kUpdateList, &Component::Update);
    _scheduler.ResumeAfterUpdate();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->AfterUpdate(*this);
    RunList(kLateList, &Component::LateUpdate);
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->Render(*this);
    _scheduler.ResumeEndOfFrame();
    FlushDestroys();
    ProcessUnloads();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->EndFrame(*this);
    // A crash loses at most this frame's writes.
    _prefs->CommitFrame();
}

void World::Advance(double seconds, double frameSeconds) {
    if (frameSeconds <= 0) frameSeconds = 1.0 / 60.0;
    // Whole frames; a remainder becomes one shorter frame so the total is exact.
    double left = seconds;
    while (left > 1e-9) {
        double dt = std::min(frameSeconds, left);
        Frame(dt);
        left -= dt;
    }
}

void World::RunFrames(int count, double frameSeconds) {
    for (int i = 0; i < count; ++i) Frame(frameSeconds);
}

}  // namespace engine
