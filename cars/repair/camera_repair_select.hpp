#pragma once
// The repair scene's camera mover: glides the camera to the working pose of a
// part and back to the overview pose, one move at a time. A request that comes
// while a move runs waits for that move and leaves the camera where it went.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/routine/task.hpp"

namespace game {

class CameraRepairSelect final : public engine::Component {
public:
    /// Closer than this (world units) the camera has arrived.
    static constexpr float kArriveDistance = 0.1f;

    /// The camera that moves; the main camera's transform when unset.
    engine::Handle<engine::Transform> cam;
    /// The overview pose.
    engine::Handle<engine::Transform> initCamPos;
    /// Per-second rate of the approach; the scene sets a positive value.
    float moveSpeed = 0.f;

    /// Back to the overview pose.
    engine::Task<void> SetInit();
    /// Waits for the running move (ignoring `pos`), or begins a move to `pos` and waits for it.
    /// `isRotateToMove` has no effect.
    engine::Task<void> CamSelect(engine::Handle<engine::Transform> pos, bool isRotateToMove = false);
    /// The move itself, once per physics step until the camera arrives or `ct` is cancelled.
    engine::Task<void> CamsSelect(engine::Handle<engine::Transform> pos, bool isRotateToMove,
                                  engine::CancellationToken ct);
    bool IsMoving() const;

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<CameraRepairSelect>& t) {
        t.Field("cam", &CameraRepairSelect::cam);
        t.Field("initCamPos", &CameraRepairSelect::initCamPos);
        t.Field("moveSpeed", &CameraRepairSelect::moveSpeed);
    }

private:
    engine::Transform* Camera();

    /// The running move; reads as not running once it ended or was stopped.
    engine::RoutineHandle _isAnim;
    engine::CancellationTokenSource _destroyed;
    bool _warnedNoSpeed = false;
};

}  // namespace game
