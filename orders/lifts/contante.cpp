#include "orders/lifts/contante.hpp"

#include "engine/core/world.hpp"

namespace game {

engine::Task<void> Contante::MoveTo(engine::Handle<engine::Transform> target, glm::vec3 point, float speed,
                                    float threshold) {
    // The distance is checked before the first wait, so a platform already
    // there completes without a frame.
    while (engine::Transform* t = target.Get()) {
        if (glm::distance(t->LocalPosition(), point) <= threshold) co_return;
        co_await engine::NextFrame();
        t = target.Get();
        if (!t) co_return;
        const glm::vec3 from = t->LocalPosition();
        const glm::vec3 offset = point - from;
        const float remaining = glm::length(offset);
        const float step = speed * t->GetWorld().Time().deltaTime;
        t->SetLocalPosition(remaining <= step || remaining <= 0.f ? point : from + offset / remaining * step);
    }
}

}  // namespace game
