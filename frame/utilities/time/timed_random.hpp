#pragma once
// Random numbers that every device draws alike within one 10-second window of
// server time: the generator is reseeded from the server clock's Unix second.
#include <cstdint>

#include "engine/util/date_time.hpp"

namespace game {

class TimedRandom {
public:
    static constexpr double RESEED_INTERVAL_SECONDS = 10;

    static float Range(float min, float max);
    /// [min, max); min >= max is logged and gives min.
    static int Range(int min, int max);
    static float Value() { return Range(0.f, 1.f); }

    static uint32_t BaseSeed();

private:
    static void CheckReseed();
};

}  // namespace game
