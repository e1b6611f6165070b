#pragma once
// Stand-in for getting in and out of a car, for the driving test ground: a key
// (Tab) switches between walking and driving one car. In the car, the car
// takes the input and its camera is on; on foot, the player stands beside
// it with his own camera. The minimap follows whoever moves and the waypoint
// overlay projects through the camera in use.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/input/key.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class Camera;
class GameObject;
}

namespace game {

class FirstPersonPlayer;
class MinimapRenderer;
class Torqa_Camera;
class Torqa_CarController;
class Zentrovis;

class WalkDriveSwitch final : public engine::Component {
public:
    engine::Handle<FirstPersonPlayer> player;
    engine::Handle<engine::Camera> playerCamera;
    engine::Handle<Torqa_CarController> car;
    engine::Handle<Torqa_Camera> carCamera;
    engine::Handle<MinimapRenderer> minimap;
    engine::Handle<Zentrovis> overlay;
    /// On-screen controls shown on foot and in the car (may be none).
    engine::Handle<engine::GameObject> footControls;
    engine::Handle<engine::GameObject> carControls;

    bool Driving() const { return _driving; }
    void GetIn();
    void GetOut();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<WalkDriveSwitch>& t);

private:
    void ShowControls();
    bool _driving = false;
};

}  // namespace game
