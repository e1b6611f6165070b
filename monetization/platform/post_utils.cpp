#include "monetization/platform/post_utils.hpp"

#include <cmath>
#include <limits>

#include "engine/base/statics.hpp"

namespace game {
namespace {
const bool gResetRegistered = [] {
    engine::Statics::Register([] { PostUtils::LastPingMS = 0; });
    return true;
}();
}  // namespace

void PostUtils::RecordLatency(double elapsedSeconds) {
    (void)gResetRegistered;
    // A clock step backwards or a damaged timestamp must not give a negative or overflowing ping.
    if (!std::isfinite(elapsedSeconds) || elapsedSeconds < 0) elapsedSeconds = 0;
    const double ms = std::trunc(elapsedSeconds * 1000.0);
    LastPingMS = ms >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(ms);
}

}  // namespace game
