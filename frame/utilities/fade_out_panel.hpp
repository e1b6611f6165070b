#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/canvas_group.hpp"

namespace game {

/// Fades its panel out once when the scene starts, then lets the pointer through.
class FadeOutPanel final : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> panel;
    /// Seconds of game time.
    float fadeDuration = 1.f;

    void Start() override;

    static void Describe(engine::TypeBuilder<FadeOutPanel>& t) {
        t.Field("panel", &FadeOutPanel::panel);
        t.Field("fadeDuration", &FadeOutPanel::fadeDuration);
    }

private:
    engine::Routine Fade();
};

}  // namespace game
