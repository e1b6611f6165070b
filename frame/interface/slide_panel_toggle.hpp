#pragma once
// A panel that slides `distance` units to the left to close and back to open,
// in real time (it works while the game is paused), with a toggle button
// whose icon shows what a press will do.
#include <string>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_event.hpp"

namespace game {

class SlidePanelToggle final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> panel;
    /// May be unset.
    engine::Handle<engine::Button> toggleButton;
    /// May be unset.
    engine::Handle<engine::Image> toggleIcon;
    /// Sprite names: shown while closed (a press opens) and while open.
    std::string openIcon, closeIcon;
    float distance = 400.f;
    /// Seconds of real time.
    float duration = 0.25f;
    engine::AnimationCurve ease = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    bool startClosed = false;
    engine::UiEvent<> onOpened;
    engine::UiEvent<> onClosed;

    void Toggle();
    void Open();
    void Close();
    /// Takes the panel's present position as the open or closed one (after a layout change).
    void RecomputePositions();

    bool IsOpen() const { return _isOpen; }
    bool IsAnimating() const { return _isAnimating; }
    glm::vec2 OpenPosition() const { return _openPos; }
    glm::vec2 ClosedPosition() const { return _closedPos; }

    void Awake() override;

    static void Describe(engine::TypeBuilder<SlidePanelToggle>& t) {
        t.Field("panel", &SlidePanelToggle::panel);
        t.Field("toggleButton", &SlidePanelToggle::toggleButton);
        t.Field("toggleIcon", &SlidePanelToggle::toggleIcon);
        t.Field("openIcon", &SlidePanelToggle::openIcon);
        t.Field("closeIcon", &SlidePanelToggle::closeIcon);
        t.Field("distance", &SlidePanelToggle::distance);
        t.Field("duration", &SlidePanelToggle::duration);
        t.Field("ease", &SlidePanelToggle::ease);
        t.Field("startClosed", &SlidePanelToggle::startClosed);
        t.Field("onOpened", &SlidePanelToggle::onOpened);
        t.Field("onClosed", &SlidePanelToggle::onClosed);
    }

private:
    void StartSlide(bool opening);
    engine::Routine Slide(glm::vec2 from, glm::vec2 to, bool opening);
    void UpdateIcon();
    void SetButtonInteractable(bool interactable);

    glm::vec2 _openPos{0.f};
    glm::vec2 _closedPos{0.f};
    bool _isOpen = true;
    bool _isAnimating = false;
    engine::RoutineHandle _slide;
};

}  // namespace game
