#pragma once
// The orbit camera rig of the showrooms (the dealership and the car
// inspection view). The rig's object is the pivot at the shown car; the
// orbit camera stays on a sphere around it, looking at it. Dragging with the
// primary button turns the view (smoothed), the wheel zooms, and the
// showrooms call eased zooms, a reset to the start view and eased pivot moves.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/camera.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/routine/task.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ShowroomRotator final : public engine::Component {
public:
    static constexpr float kStartYaw = 0.f;
    static constexpr float kStartPitch = 15.f;

    /// The camera placed around the pivot; nothing moves while it is unset.
    engine::Handle<engine::Camera> orbitCamera;
    /// Metres from pivot to camera.
    float distance = 6.f;
    float minDistance = 2.f;
    float maxDistance = 12.f;
    /// Degrees per second per unit of pointer axis.
    float rotationSpeed = 120.f;
    /// Metres per scroll unit.
    float zoomSpeed = 5.f;
    float minPitch = -20.f;
    float maxPitch = 65.f;
    /// Kept for the scene data; the eased zoom uses zoomTweenDuration.
    float zoomSmoothTime = 0.15f;
    float zoomTweenDuration = 0.35f;
    float rotationSmoothTime = 0.1f;
    float moveDuration = 0.5f;
    engine::AnimationCurve moveEasing = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    /// Dragging turns the view.
    bool IsRotateEnabled = true;

    /// The distance it had when created, clamped to the limits.
    float StartDistance() const { return _startDistance; }
    float Yaw() const { return _yaw; }
    float Pitch() const { return _pitch; }
    float TargetYaw() const { return _targetYaw; }
    float TargetPitch() const { return _targetPitch; }
    bool Zooming() const;
    bool Moving() const;

    void SetCamera(engine::Camera* cam);
    /// Camera at pivot + rotation(pitch, yaw) x (0, 0, -distance), looking at the pivot.
    void RepositionCamera();
    void SetRotate(bool enabled) { IsRotateEnabled = enabled; }
    /// Eased (linear in time) zoom to the target clamped to the limits; replaces a running one.
    void ZoomToDistance(float targetDistance);
    /// A positive delta moves closer.
    void ZoomAdd(float delta) { ZoomToDistance(distance - delta); }
    void ZoomToBase() { ZoomToDistance(_startDistance); }
    /// Start distance and angles at once, pivot back to its pose at creation; a running
    /// pivot move stops (a running zoom goes on).
    void ResetView();
    /// Eased move of the pivot to the target's pose; a missing target does nothing.
    void MoveTo(engine::Transform* targetPivot);
    void MoveToInitial();

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<ShowroomRotator>& t);

private:
    engine::Routine Zoom(float target);
    engine::Routine Move(glm::vec3 position, glm::quat rotation);

    engine::RoutineHandle _zoomCo;
    engine::RoutineHandle _moveCo;
    float _yaw = kStartYaw;
    float _pitch = kStartPitch;
    float _targetYaw = kStartYaw;
    float _targetPitch = kStartPitch;
    float _yawVel = 0.f;
    float _pitchVel = 0.f;
    float _startYaw = kStartYaw;
    float _startPitch = kStartPitch;
    float _startDistance = 6.f;
    glm::vec3 _initialPivotPos{0.f};
    glm::quat _initialPivotRot{1.f, 0.f, 0.f, 0.f};
};

}  // namespace game
