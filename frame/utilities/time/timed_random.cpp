#include "frame/utilities/time/timed_random.hpp"

#include <optional>

#include "engine/base/statics.hpp"
#include "frame/utilities/time/linear_congruential_generator.hpp"
#include "frame/utilities/time/server_time_manager.hpp"

namespace game {
namespace {

struct State {
    std::optional<engine::DateTime> lastSeedUpdateTime;
    uint32_t baseSeed = 0;
    LinearCongruentialGenerator rng{0};
};
engine::ResettableStatic<State> gState;

void Reseed(const engine::DateTime& serverTime) {
    State& s = *gState;
    const uint32_t seed = static_cast<uint32_t>(serverTime.ToUniversalTime().ToUnixSeconds());
    s.baseSeed = seed;
    s.rng = LinearCongruentialGenerator(seed);
    s.lastSeedUpdateTime = serverTime;
}

}  // namespace

void TimedRandom::CheckReseed() {
    const engine::DateTime now = ServerTimeManager::GetCurrentServerTime();
    const State& s = *gState;
    if (!s.lastSeedUpdateTime) {
        Reseed(now);
        return;
    }
    const double elapsed = (now - *s.lastSeedUpdateTime).TotalSeconds();
    // A clock set back (a new server difference) reseeds too, so devices meet
    // again in the current window instead of waiting for the old one to pass.
    if (elapsed >= RESEED_INTERVAL_SECONDS || elapsed < 0) Reseed(now);
}

float TimedRandom::Range(float min, float max) {
    CheckReseed();
    return gState->rng.Range(min, max);
}

int TimedRandom::Range(int min, int max) {
    CheckReseed();
    return gState->rng.NextInt(min, max);
}

uint32_t TimedRandom::BaseSeed() {
    if (!gState->lastSeedUpdateTime) CheckReseed();
    return gState->baseSeed;
}

}  // namespace game
