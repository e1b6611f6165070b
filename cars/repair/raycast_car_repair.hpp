#pragma once
// The repair scene's pointer: every frame a ray from the camera through the
// mouse or finger finds the part or bolt under it, and a press of the primary
// button becomes a click on it. Unlike the open world's crosshair it follows
// the pointer, reaches far and ignores presses over the interface.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/camera.hpp"
#include "frame/interface/i_target.hpp"

namespace game {

class RaycastCarRepair final : public engine::Component {
public:
    static constexpr float kDefaultMaxRayDistance = 100.f;

    /// A click on the current target (the argument is valid within the call only).
    static engine::Event<ITarget*>& ClickPointer();
    /// A click with nothing under the pointer.
    static engine::Event<>& ClickNULL();
    /// The target under the pointer changed; null when there is none.
    static engine::Event<ITarget*>& SelectPointer();
    /// Raised on a press of the primary button; answered with ClickPointer or ClickNULL.
    static engine::Event<>& SelectClick();

    /// The camera the ray starts from; the main camera when unset.
    engine::Handle<engine::Camera> mainCamera;
    /// World units.
    float maxRayDistance = kDefaultMaxRayDistance;

    /// Null when nothing is under the pointer.
    ITarget* CurrentTarget() const { return _currentOutline.Get(); }

    /// The camera `of`'s scene looks through: the main camera when it belongs to that
    /// scene, else the scene's first enabled camera, else the main camera. The repair
    /// scene opens over the open world, whose camera may still be the main one.
    static engine::Camera* SceneCamera(const engine::Component& of);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<RaycastCarRepair>& t) {
        t.Field("mainCamera", &RaycastCarRepair::mainCamera);
        t.Field("maxRayDistance", &RaycastCarRepair::maxRayDistance);
    }

private:
    void OnSelectClick();
    /// The ITarget on the hit collider's own object, or null.
    ITarget* CastForTarget();

    engine::Handle<ITarget> _currentOutline;
    engine::Subscription _selectClick;
    /// A click was delivered since the end of the last frame's update.
    bool _clickHandled = false;
    bool _warnedNoCamera = false;
};

}  // namespace game
