#pragma once
// Base of the controls the player operates (buttons, toggles, sliders, text
// fields). Tracks hover, press and selection; a press selects it when it is
// interactable. Transitions are cosmetic: CurrentTint() is the colour the
// front end multiplies into the target graphic.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/event_interfaces.hpp"

namespace engine {

class Graphic;
class EventSystem;
class RectTransform;

struct ColorBlock {
    glm::vec4 normalColor{1.f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;

    static void Describe(TypeBuilder<ColorBlock>& t) {
        t.Field("normalColor", &ColorBlock::normalColor);
        t.Field("highlightedColor", &ColorBlock::highlightedColor);
        t.Field("pressedColor", &ColorBlock::pressedColor);
        t.Field("selectedColor", &ColorBlock::selectedColor);
        t.Field("disabledColor", &ColorBlock::disabledColor);
        t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
        t.Field("fadeDuration", &ColorBlock::fadeDuration);
    }
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// Defaults to the graphic on the same object.
    Handle<Graphic> targetGraphic;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    /// Its own flag, and every canvas group above allows interaction.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    glm::vec4 CurrentTint() const;
    bool IsPressed() const { return _pointerDown && _pointerInside; }
    bool IsHighlighted() const { return _pointerInside; }
    /// Makes this the event system's selected object.
    void Select();

    RectTransform& GetRectTransform() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Selectable>& t);

protected:
    /// The world's current event system, or null.
    EventSystem* CurrentEventSystem() const;

private:
    bool _interactable = true;
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _hasSelection = false;
};

}  // namespace engine
