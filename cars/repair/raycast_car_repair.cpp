/*
 * Turns the pointer into the repair scene's events. Each frame Update casts a ray, moves the hover
 * from the old target to the new one and raises SelectPointer on a change, then turns a press
 * outside the interface into SelectClick. That event comes back through the subscription made in
 * Awake to OnSelectClick, which answers with the target remembered in _currentOutline. The events
 * are function statics, so they outlive the component and must be emptied when it goes.
 */
#include "cars/repair/raycast_car_repair.hpp"

#include <glm/glm.hpp>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "frame/utilities/touch_utils.hpp"

namespace game {

engine::Event<ITarget*>& RaycastCarRepair::ClickPointer() {
    static engine::StaticEvent<ITarget*> ev;
    return ev;
}

engine::Event<>& RaycastCarRepair::ClickNULL() {
    static engine::StaticEvent<> ev;
    return ev;
}

engine::Event<ITarget*>& RaycastCarRepair::SelectPointer() {
    static engine::StaticEvent<ITarget*> ev;
    return ev;
}

engine::Event<>& RaycastCarRepair::SelectClick() {
    static engine::StaticEvent<> ev;
    return ev;
}

engine::Camera* RaycastCarRepair::SceneCamera(const engine::Component& of) {
    engine::World& world = of.GetWorld();
    const engine::Scene scene = of.GetGameObject().GetScene();
    engine::Camera* main = engine::Camera::Main(world);
    if (main && main->GetGameObject().GetScene() == scene) return main;
    // The open world's camera can still be the main one here, so a camera of this scene is
    // preferred.
    for (engine::Camera* camera : engine::Camera::AllCameras(world))
        if (camera->GetGameObject().GetScene() == scene) return camera;
    return main;
}

void RaycastCarRepair::Awake() {
    // A camera that is already set stays; only an empty handle is filled.
    if (!mainCamera) mainCamera = SceneCamera(*this);
    _selectClick = SelectClick().Subscribe(this, &RaycastCarRepair::OnSelectClick);
}

void RaycastCarRepair::OnDestroy() {
    _currentOutline.Reset();
    _selectClick.Reset();
    // The pointer events belong to the repair scene, which has one pointer: its
    // listeners go with it and subscribe again when the next scene starts.
    ClickPointer().Clear();
    SelectPointer().Clear();
}

void RaycastCarRepair::OnSelectClick() {
    // SelectClick is public, so it may be raised more than once before Update ends; only the first
    // raise is answered.
    if (_clickHandled) return;
    if (ITarget* target = _currentOutline.Get()) {
        ClickPointer().Raise(target);
    } else {
        ClickNULL().Raise();
    }
    _clickHandled = true;
}

ITarget* RaycastCarRepair::CastForTarget() {
    engine::World& world = GetWorld();
    const glm::vec2 pointer = world.Input().MousePosition();
    const glm::ivec2 screen = world.Input().ScreenSize();
    // A pointer off the screen points at nothing, whatever lies along its ray.
    if (pointer.x < 0.f || pointer.y < 0.f || pointer.x > float(screen.x) || pointer.y > float(screen.y)) return nullptr;
    // The scene's camera may be created after this component.
    if (!mainCamera) mainCamera = SceneCamera(*this);
    engine::Camera* camera = mainCamera.Get();
    if (!camera) {
        if (!_warnedNoCamera) engine::LogWarning("RaycastCarRepair: no camera to cast the pointer ray from");
        // One warning for each stretch without a camera, not one per frame; finding a camera
        // rearms it.
        _warnedNoCamera = true;
        return nullptr;
    }
    _warnedNoCamera = false;
    return ITarget::HitBy(world, camera->ScreenPointToRay(pointer), maxRayDistance);
}

void RaycastCarRepair::Update() {
    ITarget* current = _currentOutline.Get();
    if (ITarget* target = CastForTarget()) {
        // The old target is left before the new one is entered, so two are never highlighted at
        // once.
        if (current && current != target) current->PointedFrom();
        if (current != target) {
            _currentOutline = target;
            target->PointedOut();
            SelectPointer().Raise(target);
        }
    } else if (current) {
        current->PointedFrom();
        _currentOutline.Reset();
        SelectPointer().Raise(nullptr);
    }
    engine::InputSystem& input = GetWorld().Input();
    // The press comes after the cast, so it hits what lies under the pointer in this frame.
    if (input.GetMouseButtonDown(0) && !TouchUtils::IsPointerOverUIObject(glm::vec3(input.MousePosition(), 0.f)))
        SelectClick().Raise();
    _clickHandled = false;
}

}  // namespace game
