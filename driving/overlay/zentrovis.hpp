#pragma once
// The waypoint overlay: every enabled WaypointWorldMarker is drawn as an
// on-screen marker where its world point appears through the overlay's
// camera; markers behind the camera or off the screen are hidden. It sits on a
// full-screen RectTransform of an overlay canvas.
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class Camera;
class GameObject;
}

namespace game {

class WaypointWorldMarker;

class Zentrovis final : public engine::Component {
public:
    /// The camera markers are projected with; the main camera when none.
    engine::Handle<engine::Camera> mainCamera;
    /// Raised with the new camera by SetMainCamera, so every marker re-projects.
    engine::Event<engine::Camera*> OnCameraChanged;

    void SetMainCamera(engine::Camera* camera);
    engine::Camera* ProjectingCamera() const;
    /// The on-screen marker of a world marker; null while it has none or it is hidden.
    engine::GameObject* MarkerOf(const WaypointWorldMarker& marker) const;

    /// The tutorial's stage target: switches the target's WaypointWorldMarker, when it has one.
    void OnTutorialMarker(engine::GameObject& target, bool enabled);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<Zentrovis>& t);

private:
    std::vector<std::pair<engine::Handle<WaypointWorldMarker>, engine::Handle<engine::GameObject>>> _markers;
};

}  // namespace game
