#pragma once
// Shows and hides a panel with a fade (and optionally a scale) of its canvas
// group, with an optional automatic hide. Fades run in real time, so they go
// on while the game is paused; the automatic hide counts game time. One fade
// at a time: a new show or hide replaces the running one.
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/ui/canvas_group.hpp"

namespace game {

class UIEffect final : public engine::Component {
public:
    enum class StartAction { None = 0, Show = 1, DisableGO = 2 };

    /// What it does the first time it prepares itself.
    StartAction startAction = StartAction::None;
    /// Stretches its rectangle over the whole parent.
    bool AutoStretchToFullScreen = false;
    /// Seconds of real time per fade.
    float appearDuration = 0.2f;
    bool showOnEnable = true;
    /// Scales with the alpha.
    bool animateSize = false;
    /// Seconds of game time after a show; negative: never hides by itself.
    float autoHideDelay = -1.f;

    // Any object; a UIEffect is added when it has none. A missing object does nothing.
    static void Show(engine::GameObject* targetGO, float duration);
    static void Show(engine::GameObject* targetGO, float duration, float hideDelay);
    static void Hide(engine::GameObject* targetGO, float duration);
    static void HideAndDestroy(engine::GameObject* targetGO, float duration);

    void ShowSelf();
    void HideSelf(bool DestroyAtTheEnd);
    /// Prepares once: the canvas group, the stretch, then the start action.
    void InitEffector();
    void CheckAutoHide();
    /// Hides only when the last show is old enough, so a later show cancels an earlier automatic hide.
    void TryAutoHide();
    void DestroySelf();
    void DisableSelf();
    /// Deactivates the object on the next frame.
    void DelayDisable();
    engine::Routine AlphaProcessing(float startValue, float targetValue, std::function<void()> onDoneCallback);

    /// Game time of the last show; -1 before the first.
    double LastShowTime() const { return _lastShowTime; }
    engine::CanvasGroup* Group() const { return _canvasGroup.Get(); }
    bool Fading() const { return static_cast<bool>(_alphaCnahgeC); }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<UIEffect>& t) {
        t.Field("startAction", &UIEffect::startAction);
        t.Field("AutoStretchToFullScreen", &UIEffect::AutoStretchToFullScreen);
        t.Field("appearDuration", &UIEffect::appearDuration);
        t.Field("showOnEnable", &UIEffect::showOnEnable);
        t.Field("animateSize", &UIEffect::animateSize);
        t.Field("autoHideDelay", &UIEffect::autoHideDelay);
    }

private:
    static UIEffect* Of(engine::GameObject& go);
    void StopFade();
    void StartFade(float startValue, float targetValue, std::function<void()> onDone);

    double _lastShowTime = -1.0;
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::RoutineHandle _alphaCnahgeC;
    /// Serial of the running fade, so a finished fade forgets only itself.
    unsigned _fadeSerial = 0;
    bool _inited = false;
};

}  // namespace game
