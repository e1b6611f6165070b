#pragma once
// Measures how far its object moves and feeds the driving-distance statistic.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "orders/stats/stats_data.hpp"

namespace game {

class PlayerStatsRecorder final : public engine::Component {
public:
    /// A step counts from 1 to this many stored units; a longer one is a jump (a teleport).
    static constexpr int kMaxStep = 999;

    /// Non-owning: the run's collection holds them.
    StatsData* driveDistance = nullptr;
    StatsData* airTime = nullptr;
    StatsData* jumpsCount = nullptr;
    /// Real seconds between samples.
    float checkDelay = 0.1f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<PlayerStatsRecorder>& t) {
        t.Field("checkDelay", &PlayerStatsRecorder::checkDelay);
    }

private:
    engine::Routine Measure();
    void TakeStats();

    engine::RoutineHandle processingC;
    engine::Handle<engine::Transform> tr;
};

/// Starts a new round of the scene-scoped statistics when its scene starts.
class StatsRoundReseter final : public engine::Component {
public:
    /// The first reset of the run has been done.
    static bool StartupReset();

    void Start() override;
    static void Describe(engine::TypeBuilder<StatsRoundReseter>&) {}
};

}  // namespace game
