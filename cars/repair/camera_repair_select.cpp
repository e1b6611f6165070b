/*
 * Glides the camera toward a pose, one physics step at a time. CamSelect starts CamsSelect as a
 * routine when none is running, then waits on that routine's handle, so callers that arrive
 * mid-move share the same move. Awake begins the first move through SetInit. OnDestroy cancels the
 * token that the running move checks at each step.
 */
#include "cars/repair/camera_repair_select.hpp"

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "cars/repair/raycast_car_repair.hpp"
#include "engine/render/camera.hpp"

namespace game {

void CameraRepairSelect::Awake() {
    // The camera glides to the overview pose as the scene opens; nobody waits for it.
    StartCoroutine(SetInit());
}

void CameraRepairSelect::OnDestroy() { _destroyed.Cancel(); }

// Looks up the scene camera only while the handle is empty or its target is gone, then keeps it in
// cam. Returns null when there is no camera.
engine::Transform* CameraRepairSelect::Camera() {
    if (!cam) {
        if (engine::Camera* camera = RaycastCarRepair::SceneCamera(*this)) cam = &camera->GetTransform();
    }
    return cam.Get();
}

// The handle stays set after a move ends, so the scheduler has to confirm that it still runs.
bool CameraRepairSelect::IsMoving() const { return _isAnim && GetWorld().Routines().IsRunning(_isAnim); }

engine::Task<void> CameraRepairSelect::SetInit() { return CamSelect(initCamPos, false); }

engine::Task<void> CameraRepairSelect::CamSelect(engine::Handle<engine::Transform> pos, bool isRotateToMove) {
    engine::Scheduler& routines = GetWorld().Routines();
    if (!IsMoving()) {
        // An inactive or dying object starts no move, and the caller continues at once.
        if (!GetGameObject().ActiveInHierarchy() || GetGameObject().IsDestroyPending()) co_return;
        _isAnim = StartCoroutine(CamsSelect(pos, isRotateToMove, _destroyed.Token()));
    }
    // Only the scheduler is touched from here on: the mover may be gone when the move ends.
    const engine::RoutineHandle move = _isAnim;
    if (routines.IsRunning(move)) co_await engine::WaitWhile([&routines, move] { return routines.IsRunning(move); });
}

engine::Task<void> CameraRepairSelect::CamsSelect(engine::Handle<engine::Transform> pos, bool,
                                                  engine::CancellationToken ct) {
    for (;;) {
        if (ct.IsCancellationRequested()) co_return;
        // Both are resolved again on each step, since either may be destroyed during the wait.
        engine::Transform* camera = Camera();
        engine::Transform* target = pos.Get();
        if (!camera || !target) {
            engine::LogWarning("CameraRepairSelect on '{}': no {} to move to", GetGameObject().Name(),
                               camera ? "pose" : "camera");
            co_return;
        }
        if (moveSpeed <= 0.f) {
            // A speed of 0 never arrives and would hold every waiting click for good.
            if (!_warnedNoSpeed) {
                engine::LogError("CameraRepairSelect on '{}': moveSpeed is {}; the camera jumps to its pose",
                                 GetGameObject().Name(), moveSpeed);
            }
            _warnedNoSpeed = true;
            camera->SetPositionAndRotation(target->Position(), target->Rotation());
            co_return;
        }
        // The share of the remaining distance covered per step. With speed 5 and a step of 0.02 s
        // it is 0.1, so 10 units become 9, then 8.1. The clamp to 1 prevents overshooting.
        const float t = std::clamp(moveSpeed * GetWorld().Time().fixedDeltaTime, 0.f, 1.f);
        const glm::vec3 from = camera->Position();
        const glm::vec3 to = target->Position();
        glm::quat fromRot = camera->Rotation();
        glm::quat toRot = target->Rotation();
        // The short way round, as a normalized blend does.
        if (glm::dot(fromRot, toRot) < 0.f) toRot = -toRot;
        camera->SetPositionAndRotation(from + (to - from) * t, glm::normalize(fromRot * (1.f - t) + toRot * t));
        // Such an approach only nears its target, so a threshold ends it. Only distance counts;
        // any rotation left over is snapped.
        if (glm::distance(camera->Position(), to) < kArriveDistance) {
            camera->SetRotation(target->Rotation());
            co_return;
        }
        co_await engine::WaitForFixedUpdate(ct);
    }
}

}  // namespace game
