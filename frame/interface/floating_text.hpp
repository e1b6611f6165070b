#pragma once
// One toast: rises by floatDistance and fades out linearly over duration
// seconds of game time, then removes its object.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class FloatingText final : public engine::Component {
public:
    /// Interface units.
    float floatDistance = 50.f;
    /// Seconds of scaled game time.
    float duration = 1.f;
    /// Found on the object when unset.
    engine::Handle<engine::TextGraphic> uiText;

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<FloatingText>& t) {
        t.Field("floatDistance", &FloatingText::floatDistance);
        t.Field("duration", &FloatingText::duration);
        t.Field("uiText", &FloatingText::uiText);
    }

private:
    engine::Routine Animate();

    glm::vec4 _originalColor{1.f};
    glm::vec3 _startPos{0.f};
};

}  // namespace game
