#include "frame/interface/floating_text.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/task.hpp"

namespace game {

void FloatingText::Awake() {
    if (!uiText) uiText = GetComponent<engine::TextGraphic>();
    if (engine::TextGraphic* label = uiText.Get()) _originalColor = label->color;
    // Before the spawner places the copy: the rise starts from the template's own position.
    _startPos = GetTransform().LocalPosition();
}

void FloatingText::Start() { StartCoroutine(Animate()); }

engine::Routine FloatingText::Animate() {
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += GetWorld().Time().deltaTime;
        const float t = duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
        GetTransform().SetLocalPosition(_startPos + glm::vec3(0.f, 1.f, 0.f) * (t * floatDistance));
        if (engine::TextGraphic* label = uiText.Get()) {
            // The template's own alpha is not kept: opaque to transparent.
            label->color = glm::vec4(glm::vec3(_originalColor), 1.f - t);
        }
        co_await engine::NextFrame();
    }
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
