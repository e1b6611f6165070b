/*
 * Keeps a camera on a sphere around this object's pivot. Update turns pointer input into target
 * angles and a distance, while the Zoom and Move routines change the distance and the pivot over
 * several frames. All of them end in RepositionCamera, which derives the camera's pose from the
 * pivot, angles and distance, so code that changes one of these must call it for the change to
 * show. At most one zoom and one move run at a time, each tracked by its own handle.
 */
#include "trade/showroom/showroom_rotator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/smooth_damp.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"

namespace game {

void ShowroomRotator::Describe(engine::TypeBuilder<ShowroomRotator>& t) {
    t.Field("orbitCamera", &ShowroomRotator::orbitCamera);
    t.Field("distance", &ShowroomRotator::distance);
    t.Field("minDistance", &ShowroomRotator::minDistance);
    t.Field("maxDistance", &ShowroomRotator::maxDistance);
    t.Field("rotationSpeed", &ShowroomRotator::rotationSpeed);
    t.Field("zoomSpeed", &ShowroomRotator::zoomSpeed);
    t.Field("minPitch", &ShowroomRotator::minPitch);
    t.Field("maxPitch", &ShowroomRotator::maxPitch);
    t.Field("zoomSmoothTime", &ShowroomRotator::zoomSmoothTime);
    t.Field("zoomTweenDuration", &ShowroomRotator::zoomTweenDuration);
    t.Field("rotationSmoothTime", &ShowroomRotator::rotationSmoothTime);
    t.Field("moveDuration", &ShowroomRotator::moveDuration);
    t.Field("moveEasing", &ShowroomRotator::moveEasing);
    t.Field("IsRotateEnabled", &ShowroomRotator::IsRotateEnabled);
}

// Records the pose and distance that ResetView, MoveToInitial and ZoomToBase return to, so the
// pivot must be placed and the distance set before this runs. The distance is clamped before it is
// stored: 30 with a maximum of 12 gives a start distance of 12.
void ShowroomRotator::Awake() {
    _initialPivotPos = GetTransform().Position();
    _initialPivotRot = GetTransform().Rotation();
    _yaw = _targetYaw = _startYaw = kStartYaw;
    _pitch = _targetPitch = _startPitch = kStartPitch;
    distance = std::clamp(distance, minDistance, maxDistance);
    _startDistance = distance;
}

bool ShowroomRotator::Zooming() const { return _zoomCo && GetWorld().Routines().IsRunning(_zoomCo); }
bool ShowroomRotator::Moving() const { return _moveCo && GetWorld().Routines().IsRunning(_moveCo); }

void ShowroomRotator::SetCamera(engine::Camera* cam) {
    orbitCamera = cam;
    RepositionCamera();
}

void ShowroomRotator::RepositionCamera() {
    engine::Camera* cam = orbitCamera.Get();
    if (!cam) return;
    const glm::quat q = engine::QuatFromEuler({_pitch, _yaw, 0.f});
    const glm::vec3 pivot = GetTransform().Position();
    // At pitch 15, yaw 0 and distance 6 the camera sits about 1.55 above the pivot and 5.80 behind
    // it along z.
    const glm::vec3 position = pivot + q * glm::vec3(0.f, 0.f, -distance);
    engine::Transform& camera = cam->GetTransform();
    camera.SetPosition(position);
    const glm::vec3 toPivot = pivot - position;
    const float length = glm::length(toPivot);
    // A camera at the pivot has no direction to look along: it faces ahead.
    if (length <= 1e-5f) {
        camera.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        return;
    }
    camera.LookAt(pivot);
}

// A pointer over UI ends the frame's work before the smoothing too, so the angles hold still until
// it leaves.
void ShowroomRotator::Update() {
    if (!orbitCamera) return;
    engine::World& world = GetWorld();
    if (const engine::EventSystem* events = engine::EventSystem::Current(); events && events->IsPointerOverGameObject())
        return;
    const engine::InputSystem& input = world.Input();
    const float dt = world.Time().deltaTime;

    const float wheel = input.MouseScrollDelta().y;
    if (std::abs(wheel) > 0.01f) {
        // Scrolling up moves closer: with zoomSpeed 5, a wheel step of 0.02 takes the distance
        // from 6 to 5.9.
        distance = std::clamp(distance - wheel * zoomSpeed, minDistance, maxDistance);
        RepositionCamera();
    }
    if (IsRotateEnabled && input.GetMouseButton(0)) {
        // Yaw has no limits and may grow past 360 degrees; only pitch is clamped. Input changes
        // the targets alone, and the shown angles catch up below.
        _targetYaw += input.GetAxis("Mouse X") * rotationSpeed * dt;
        // Vertical drag turns at half the rate; moving the pointer up lowers the view.
        _targetPitch =
            std::clamp(_targetPitch + dt * (input.GetAxis("Mouse Y") * rotationSpeed * -0.5f), minPitch, maxPitch);
    }
    // The velocity members carry the smoothing speed from one frame to the next. This runs without
    // a drag as well, so the view glides to its target after the button is released.
    _yaw = engine::SmoothDamp(_yaw, _targetYaw, _yawVel, rotationSmoothTime, dt);
    _pitch = engine::SmoothDamp(_pitch, _targetPitch, _pitchVel, rotationSmoothTime, dt);
    RepositionCamera();
}

void ShowroomRotator::ZoomToDistance(float targetDistance) {
    const float target = std::clamp(targetDistance, minDistance, maxDistance);
    if (Zooming()) StopCoroutine(_zoomCo);
    _zoomCo = {};
    _zoomCo = StartCoroutine(Zoom(target));
}

// Each step is computed from the distance at the start, not the current one, so a wheel change
// made during the zoom is overwritten by the next step.
engine::Routine ShowroomRotator::Zoom(float target) {
    const float from = distance;
    float t = 0.f;
    while (t < 1.f) {
        // The lower bound avoids a division by zero: with duration 0, a frame of 1/60 s takes t
        // far past 1 in one step.
        t += GetWorld().Time().deltaTime / std::max(zoomTweenDuration, 0.0001f);
        distance = from + std::clamp(t, 0.f, 1.f) * (target - from);
        RepositionCamera();
        co_await engine::NextFrame();
    }
    // Lands on the exact target, free of interpolation rounding.
    distance = target;
    RepositionCamera();
}

// Angles and targets are set together, otherwise Update would turn the view back towards the old
// targets. The move is stopped before the pivot is placed, because its next step would write over
// the restored pose.
void ShowroomRotator::ResetView() {
    distance = _startDistance;
    _yaw = _targetYaw = _startYaw;
    _pitch = _targetPitch = _startPitch;
    if (Moving()) StopCoroutine(_moveCo);
    _moveCo = {};
    GetTransform().SetPositionAndRotation(_initialPivotPos, _initialPivotRot);
    RepositionCamera();
}

void ShowroomRotator::MoveTo(engine::Transform* targetPivot) {
    if (!targetPivot) return;
    if (Moving()) StopCoroutine(_moveCo);
    _moveCo = {};
    // The target's pose is read once, at the call: the pivot does not follow a target that moves
    // later.
    _moveCo = StartCoroutine(Move(targetPivot->Position(), targetPivot->Rotation()));
}

void ShowroomRotator::MoveToInitial() {
    if (Moving()) StopCoroutine(_moveCo);
    _moveCo = {};
    _moveCo = StartCoroutine(Move(_initialPivotPos, _initialPivotRot));
}

// The pose is taken by value because the routine outlives the call that starts it; references
// could dangle after the first suspension.
engine::Routine ShowroomRotator::Move(glm::vec3 position, glm::quat rotation) {
    engine::Transform& pivot = GetTransform();
    const glm::vec3 fromPosition = pivot.Position();
    const glm::quat fromRotation = pivot.Rotation();
    float t = 0.f;
    while (t < 1.f) {
        t += GetWorld().Time().deltaTime / std::max(moveDuration, 0.0001f);
        // The inner clamp keeps the time within 0 to 1, and the outer one keeps a curve that
        // overshoots from carrying the pivot past its ends.
        const float e = std::clamp(moveEasing.Evaluate(std::clamp(t, 0.f, 1.f)), 0.f, 1.f);
        pivot.SetPositionAndRotation(glm::mix(fromPosition, position, e), glm::slerp(fromRotation, rotation, e));
        RepositionCamera();
        co_await engine::NextFrame();
    }
    // Sets the exact pose, even when the curve does not end at 1.
    pivot.SetPositionAndRotation(position, rotation);
    RepositionCamera();
}

}  // namespace game
