#pragma once
// Base of the full-screen windows a PriorityDisplay shows one at a time.
#include <string>

#include "engine/core/component.hpp"

namespace game {

class IWindows : public engine::Component {
public:
    /// The key the switcher finds the window by (compared exactly).
    virtual std::string WindowTitle() const = 0;
};

}  // namespace game
