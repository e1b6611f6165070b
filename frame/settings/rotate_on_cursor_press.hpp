#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Holds and hides the cursor while the right mouse button is down.
class RotateOnCursorPress final : public engine::Component {
public:
    void Update() override;

    static void Describe(engine::TypeBuilder<RotateOnCursorPress>&) {}
};

}  // namespace game
