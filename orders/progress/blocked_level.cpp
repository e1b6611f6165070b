/*
 * Joins two translated strings around a number and hands the line to the floating text spawner.
 */
#include "orders/progress/blocked_level.hpp"

#include <fmt/format.h>

#include "frame/interface/floating_text_spawner.hpp"

namespace game {

void BlockedLevel::OpenBeforLevel(int i) {
    FloatingTextSpawner::Spawn(fmt::format("{} {} {}", OpenBefore.GetString(), i, Level.GetString()));
}

}  // namespace game
