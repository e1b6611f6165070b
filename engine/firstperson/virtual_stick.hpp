#pragma once
// The model of an on-screen stick: a press inside its area grabs it, dragging
// moves the knob up to `radius` from the press, lifting (or Release) lets it go
// back to the middle. The value is the knob's offset over the radius: length
// 0..1, x right and y up, as a key composite reads.
#include <glm/glm.hpp>

namespace engine {

class VirtualStick {
public:
    /// Pixels the knob travels at full deflection.
    float radius = 80.0f;
    /// Offsets shorter than this share of the radius read as zero.
    float deadZone = 0.1f;

    /// A press at `point` (screen pixels) by `pointerId` grabs the stick, centred there.
    void Press(int pointerId, glm::vec2 point);
    /// Moves the knob; other pointers than the one that grabbed it are ignored.
    void Drag(int pointerId, glm::vec2 point);
    /// The grabbing pointer lifted.
    void Lift(int pointerId);
    /// Lets go whatever holds it: the value reads zero at once.
    void Release();

    bool Held() const { return _pointer >= 0; }
    glm::vec2 Value() const { return _value; }

private:
    int _pointer = -1;
    glm::vec2 _centre{0.0f};
    glm::vec2 _value{0.0f};
};

}  // namespace engine
