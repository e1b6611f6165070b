#pragma once
// A two-component input value: a stick scaled by a float control and a factor.
#include <span>

#include <glm/vec2.hpp>

#include "engine/reflect/type_description.hpp"

namespace game {

struct CustomComposite {
    /// Part indices of the bound controls.
    int stick = 0;
    int multiplier = 0;
    float scaleFactor = 1.f;

    /// Of several controls bound to the stick part, the one of largest magnitude
    /// (the first of equals); zero when none is bound.
    glm::vec2 ReadValue(std::span<const glm::vec2> stickControls, float multiplierValue) const;

    static void Describe(engine::TypeBuilder<CustomComposite>& t) {
        t.Field("stick", &CustomComposite::stick);
        t.Field("multiplier", &CustomComposite::multiplier);
        t.Field("scaleFactor", &CustomComposite::scaleFactor);
    }
};

}  // namespace game
