#pragma once
// The crosshair of the open world: every frame a ray from the middle of the
// screen finds what the player looks at, and the static pointer events tell
// the listeners about it. The interface's action buttons raise SelectClick;
// it is answered with at most one ClickPointer per frame.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/camera.hpp"
#include "frame/interface/i_target.hpp"

namespace game {

class InputCallback final : public engine::Component {
public:
    static constexpr float kDefaultMaxRayDistance = 5.f;

    /// The player clicked the current target (the argument is valid within the call only).
    static engine::Event<ITarget*>& ClickPointer();
    /// The current target changed; null on every frame nothing is targeted.
    static engine::Event<ITarget*>& SelectPointer();
    /// Asks for a click on the current target. Handlers run in the order added.
    static engine::Event<>& SelectClick();

    /// The camera the ray starts from; the main camera when unset.
    engine::Handle<engine::Camera> mainCamera;
    /// Metres from the ray's start on the near plane.
    float maxRayDistance = kDefaultMaxRayDistance;

    /// Null when nothing is targeted.
    ITarget* CurrentTarget() const { return _currentOutline.Get(); }
    /// Raises SelectClick: what an on-screen action button binds its click to.
    void Select() { SelectClick().Raise(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<InputCallback>& t) {
        t.Field("mainCamera", &InputCallback::mainCamera);
        t.Field("maxRayDistance", &InputCallback::maxRayDistance);
    }

private:
    void OnSelectClick();
    /// What the crosshair hits this frame: the ITarget on the hit collider's own object.
    ITarget* CastForTarget();
    bool ClickHandledThisFrame() const;

    engine::Handle<ITarget> _currentOutline;
    engine::Subscription _selectClick;
    /// Frame of the last delivered click, so a click raised in any phase of a
    /// frame counts against that frame.
    std::uint64_t _clickFrame = 0;
    bool _clickedOnce = false;
    bool _warnedNoCamera = false;
};

}  // namespace game
