#pragma once
// The platform mover of a car lift: moves the platform's local position
// towards its raised or lowered point, one step per frame.
#include <glm/glm.hpp>

#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/task.hpp"

namespace game {

struct Contante {
    /// Distance at which a move counts as arrived: going down, and going up.
    static constexpr float kDownThreshold = 0.2f;
    static constexpr float kUpThreshold = 0.1f;

    engine::Handle<engine::Transform> Target;
    /// Local positions of the raised and the lowered platform.
    glm::vec3 PointUp{0.f, 1.8f, 0.f};
    glm::vec3 PointDown{0.f};
    /// Units per second.
    float Speed = 1.f;

    /// Both complete without a frame when the platform is already within the
    /// threshold, and at once (early) when the platform goes away.
    engine::Task<void> MoveUp() const { return MoveTo(Target, PointUp, Speed, kUpThreshold); }
    engine::Task<void> MoveDown() const { return MoveTo(Target, PointDown, Speed, kDownThreshold); }

    static void Describe(engine::TypeBuilder<Contante>& t) {
        t.Field("Target", &Contante::Target);
        t.Field("PointUp", &Contante::PointUp);
        t.Field("PointDown", &Contante::PointDown);
        t.Field("Speed", &Contante::Speed);
    }

private:
    // Takes copies: the lift that holds this record may go while the move waits.
    static engine::Task<void> MoveTo(engine::Handle<engine::Transform> target, glm::vec3 point, float speed,
                                     float threshold);
};

}  // namespace game
