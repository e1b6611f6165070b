/*
 * Casts a ray through the screen centre each frame, remembers the target it meets and tells
 * listeners through two shared events, one for the pointed target and one for a click on it. A
 * third event, SelectClick, is the way in: raising it makes each subscribed instance try its own
 * current target. Awake subscribes and OnDestroy unsubscribes, while the events themselves outlive
 * any instance.
 */
#include "frame/interface/input_callback.hpp"

#include <glm/glm.hpp>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"

namespace game {

engine::Event<ITarget*>& InputCallback::ClickPointer() {
    static engine::StaticEvent<ITarget*> ev;
    return ev;
}

engine::Event<ITarget*>& InputCallback::SelectPointer() {
    static engine::StaticEvent<ITarget*> ev;
    return ev;
}

engine::Event<>& InputCallback::SelectClick() {
    static engine::StaticEvent<> ev;
    return ev;
}

void InputCallback::Awake() {
    if (!mainCamera) mainCamera = engine::Camera::Main(GetWorld());
    _selectClick = SelectClick().Subscribe(this, &InputCallback::OnSelectClick);
}

void InputCallback::OnDestroy() {
    _currentOutline.Reset();
    // Only what this instance added: another scene's crosshair and every
    // listener of the pointer events stay as they are.
    _selectClick.Reset();
    engine::LogInfo("InputCallback on '{}' destroyed, its click handler removed", GetGameObject().Name());
}

ITarget* InputCallback::CastForTarget() {
    engine::World& world = GetWorld();
    // The scene's camera may be created after this component.
    if (!mainCamera) mainCamera = engine::Camera::Main(world);
    engine::Camera* camera = mainCamera.Get();
    if (!camera) {
        if (!_warnedNoCamera) engine::LogWarning("InputCallback: no camera to cast the crosshair ray from");
        _warnedNoCamera = true;
        return nullptr;
    }
    _warnedNoCamera = false;
    glm::ivec2 screen = world.Input().ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) screen = engine::Camera::kDefaultScreenSize;
    // Whole pixels, as the crosshair is drawn.
    const glm::vec2 centre(static_cast<float>(screen.x / 2), static_cast<float>(screen.y / 2));
    return ITarget::HitBy(world, camera->ScreenPointToRay(centre), maxRayDistance);
}

// A target is announced once, when the ray moves onto it, but null is raised on every frame
// without one, so listeners must bear the repeats.
void InputCallback::Update() {
    ITarget* current = _currentOutline.Get();
    if (ITarget* target = CastForTarget()) {
        if (current && current != target) current->SwitchOutlineOff();
        if (current == target) return;
        _currentOutline = target;
        target->SwitchOutlineOff();
        SelectPointer().Raise(target);
        return;
    }
    if (current) {
        current->SwitchOutlineOff();
        _currentOutline.Reset();
    }
    SelectPointer().Raise(nullptr);
}

// _clickedOnce is needed because, before the first click, the initial _clickFrame might equal the
// current frame count.
bool InputCallback::ClickHandledThisFrame() const {
    return _clickedOnce && _clickFrame == GetWorld().Time().frameCount;
}

void InputCallback::OnSelectClick() {
    ITarget* target = _currentOutline.Get();
    if (!target || ClickHandledThisFrame()) return;
    // Recorded before the event goes out, so a listener that raises SelectClick again in the same
    // frame is turned away instead of recursing.
    _clickedOnce = true;
    _clickFrame = GetWorld().Time().frameCount;
    ClickPointer().Raise(target);
}

}  // namespace game
