#include "engine/base/statics.hpp"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void Statics::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Statics::ResetAll() {
    // Copy: a reset may touch a static whose first use registers another reset.
    auto resets = Resets();
    for (auto& r : resets) r();
}

}  // namespace engine
