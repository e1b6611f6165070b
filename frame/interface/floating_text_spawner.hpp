#pragma once
// The game-wide toast: any component hands a short, already translated text
// to the scene's spawner, which makes a floating label on the interface. The
// spawner created last is the one in use. It also owns the panel that says
// why a car's engine will not start.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class FloatingTextSpawner final : public engine::Component {
public:
    /// The spawner created last; once it is gone, another live one; null when none is alive.
    static FloatingTextSpawner* Instance();
    /// A toast through the spawner in use; dropped (logged) when there is none.
    static void Spawn(std::string_view message);

    /// The toast template: an object of the scene or a template set from code.
    engine::Handle<engine::GameObject> floatingTextPrefab;
    /// Content template name (content/templates/<name>.json), used when floatingTextPrefab is unset.
    std::string floatingTextTemplate;
    engine::Handle<engine::GameObject> EngineCrahed;
    engine::Handle<engine::TextGraphic> EngineCrahedLabel;
    /// Toasts are created under this rectangle.
    engine::Handle<engine::RectTransform> parentCanvas;
    /// Anchored position of a new toast (until its first animation step).
    glm::vec2 spawnOffset{0.f};

    /// One independent toast (no queue, no limit). Returns the toast's object,
    /// null when the template or the canvas is missing.
    engine::GameObject* SpawnFloatingText(std::string_view message);
    /// Shows or hides the engine-failure panel and sets its label.
    void ActivePanel_CrashedEngine(bool active, std::string_view st);

    void Awake() override;

    static void Describe(engine::TypeBuilder<FloatingTextSpawner>& t) {
        t.Field("floatingTextPrefab", &FloatingTextSpawner::floatingTextPrefab);
        t.Field("floatingTextTemplate", &FloatingTextSpawner::floatingTextTemplate);
        t.Field("EngineCrahed", &FloatingTextSpawner::EngineCrahed);
        t.Field("EngineCrahedLabel", &FloatingTextSpawner::EngineCrahedLabel);
        t.Field("parentCanvas", &FloatingTextSpawner::parentCanvas);
        t.Field("spawnOffset", &FloatingTextSpawner::spawnOffset);
    }

private:
    engine::GameObject* Template();
};

}  // namespace game
