/*
 * Looks up the main camera once, in Start, and keeps a handle to its transform, so a camera that
 * becomes main later is not picked up.
 */
#include "frame/utilities/face_main_camera.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

namespace game {

void FaceMainCamera::Start() {
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        _cameraTransform = &camera->GetTransform();
        return;
    }
    engine::LogWarning("FaceMainCamera: главная камера не найдена в сцене");
    SetEnabled(false);
}

}  // namespace game
