#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

namespace game {

/// Caches the main camera when its scene starts; without one it warns and
/// disables itself. It turns nothing.
class FaceMainCamera final : public engine::Component {
public:
    void Start() override;
    engine::Transform* CameraTransform() const { return _cameraTransform.Get(); }

private:
    engine::Handle<engine::Transform> _cameraTransform;
};

}  // namespace game
