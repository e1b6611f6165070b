#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Spins its object about its own Z axis.
class RotateObjectZ final : public engine::Component {
public:
    /// Degrees per second of game time.
    float rotationSpeed = 100.f;

    void Update() override;

    static void Describe(engine::TypeBuilder<RotateObjectZ>& t) {
        t.Field("rotationSpeed", &RotateObjectZ::rotationSpeed);
    }
};

}  // namespace game
