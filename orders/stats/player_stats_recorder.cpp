/*
 * Samples an object's position at real-time intervals and adds the distance to the driving
 * statistic, and resets round values when a scene starts. A coroutine runs while the recorder is
 * enabled and measures from an anchor point that moves on with each counted step.
 */
#include "orders/stats/player_stats_recorder.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/bases/frame_run_state.hpp"

namespace game {
namespace {
// Kept in the run state, so the flag outlasts the scene whose reseter set it.
struct RoundRun {
    bool startupReset = false;
};
}  // namespace

void PlayerStatsRecorder::TakeStats() {
    StatsCollectionSO* stats = StatsCollection();
    if (!stats) return;
    driveDistance = &stats->DriveDistance;
    airTime = &stats->CarAirTime;
    jumpsCount = &stats->CarJumpsCount;
}

void PlayerStatsRecorder::Start() { TakeStats(); }

// Each enabling takes a new anchor, so distance covered while disabled is not counted.
void PlayerStatsRecorder::OnEnable() { processingC = StartCoroutine(Measure()); }

void PlayerStatsRecorder::OnDisable() { StopCoroutine(processingC); }

engine::Routine PlayerStatsRecorder::Measure() {
    tr = &GetTransform();
    co_await engine::NextFrame();
    engine::Transform* t = tr.Get();
    if (!t) co_return;
    glm::vec3 anchor = t->Position();
    for (;;) {
        co_await engine::WaitForSecondsRealtime(checkDelay);
        t = tr.Get();
        if (!t) co_return;
        // Tries again in case the collection was not available in `Start`.
        if (!driveDistance) TakeStats();
        const glm::vec3 now = t->Position();
        // With a `StorageMult` of 10, a move of 0.25 gives 2.5 stored units, of which `Add` gets
        // 2.
        const double units = static_cast<double>(glm::distance(anchor, now)) *
                             (driveDistance ? driveDistance->StorageMult : 1);
        if (units >= 1.0 && units <= kMaxStep) {
            if (driveDistance) driveDistance->Add(static_cast<int>(units));
            anchor = now;
        } else if (units > kMaxStep) {
            // A teleport: measuring on from the old place would reject every
            // later sample too, so the jump is not counted and the anchor moves.
            anchor = now;
        }
        // Below one unit the anchor stays, so slow motion adds up over samples.
        co_await engine::NextFrame();
    }
}

bool StatsRoundReseter::StartupReset() {
    RoundRun* run = RunState<RoundRun>();
    return run && run->startupReset;
}

void StatsRoundReseter::Start() {
    StatsCollectionSO* stats = StatsCollection();
    RoundRun* run = RunState<RoundRun>();
    // Leaves the flag unset, so a later reseter still does the startup reset.
    if (!stats || !run) return;
    if (!run->startupReset) {
        run->startupReset = true;
        for (StatsData* stat : stats->RoundStats()) stat->ResetOnStartup();
        return;
    }
    for (StatsData* stat : stats->RoundStats()) stat->ResetRoundStats();
}

}  // namespace game
