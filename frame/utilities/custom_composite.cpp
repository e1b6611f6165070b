/*
 * Picks the longest of the bound stick vectors and scales it by the control's value and the fixed
 * factor.
 */
#include "frame/utilities/custom_composite.hpp"

#include <glm/geometric.hpp>

namespace game {

glm::vec2 CustomComposite::ReadValue(std::span<const glm::vec2> stickControls, float multiplierValue) const {
    glm::vec2 strongest(0.f);
    // Lower than any length, so even a zero vector becomes a candidate.
    float best = -1.f;
    for (const glm::vec2& value : stickControls) {
        const float magnitude = glm::length(value);
        if (magnitude > best) {
            best = magnitude;
            strongest = value;
        }
    }
    return strongest * multiplierValue * scaleFactor;
}

}  // namespace game
