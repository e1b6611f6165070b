/*
 * Turns the drag of one grabbing pointer into a stick value; further presses are refused until
 * Lift or Release frees it.
 */
#include "engine/firstperson/virtual_stick.hpp"

namespace engine {

void VirtualStick::Press(int pointerId, glm::vec2 point) {
    if (Held()) return;
    _pointer = pointerId;
    _centre = point;
    _value = glm::vec2(0.0f);
}

void VirtualStick::Drag(int pointerId, glm::vec2 point) {
    if (pointerId != _pointer || radius <= 0.0f) return;
    glm::vec2 v = (point - _centre) / radius;
    const float len = glm::length(v);
    // With radius 80, 120 pixels gives 1.5, cut to 1; 4 pixels gives 0.05, under deadZone, so
    // zero.
    if (len > 1.0f) v /= len;
    _value = len < deadZone ? glm::vec2(0.0f) : v;
}

void VirtualStick::Lift(int pointerId) {
    if (pointerId == _pointer) Release();
}

void VirtualStick::Release() {
    _pointer = -1;
    _value = glm::vec2(0.0f);
}

}  // namespace engine
