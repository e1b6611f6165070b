#pragma once
#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Pulses the target's X and Y scale between minScale and maxScale, one full
/// cycle (min, max, min) every pulseDuration seconds of game time.
class ScalePulse2D final : public engine::Component {
public:
    glm::vec2 minScale{0.5f, 0.5f};
    glm::vec2 maxScale{1.5f, 1.5f};
    /// Seconds; values below 0.01 are read as 0.01.
    float pulseDuration = 2.f;
    float phaseOffset = 0.f;
    engine::Handle<engine::GameObject> target;

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<ScalePulse2D>& t) {
        t.Field("minScale", &ScalePulse2D::minScale);
        t.Field("maxScale", &ScalePulse2D::maxScale);
        t.Field("pulseDuration", &ScalePulse2D::pulseDuration);
        t.Field("phaseOffset", &ScalePulse2D::phaseOffset);
        t.Field("target", &ScalePulse2D::target);
    }
};

}  // namespace game
