/*
 * Makes the driving part of the game known to the engine: its component types by name, the methods
 * that can be called by message, and the installer of the seat hooks. The message table is what
 * lets the enter/exit code switch control, engines and cameras through SendMessage on a game
 * object, without calling those methods directly. All of it happens in a single call.
 */
#include <string>

#include "driving/enter_exit/kobal_enter_exit_manager.hpp"
#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/enter_exit/kobal_input_manager.hpp"
#include "driving/enter_exit/vehicle_seat_hooks_filler.hpp"
#include "driving/overlay/minimap_item.hpp"
#include "driving/overlay/minimap_renderer.hpp"
#include "driving/overlay/minimap_routes.hpp"
#include "driving/overlay/waypoint_world_marker.hpp"
#include "driving/overlay/zentrovis.hpp"
#include "driving/player/first_person_joystick.hpp"
#include "driving/player/first_person_player.hpp"
#include "driving/vehicle/torqa_axles.hpp"
#include "driving/vehicle/torqa_camera.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_damage.hpp"
#include "driving/vehicle/torqa_engine.hpp"
#include "driving/vehicle/torqa_fuel_tank.hpp"
#include "driving/vehicle/torqa_inputs.hpp"
#include "driving/vehicle/torqa_mobile_button.hpp"
#include "driving/vehicle/torqa_scene_manager.hpp"
#include "driving/vehicle/torqa_stability.hpp"
#include "driving/vehicle/torqa_wheel_detail_sync.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/game_components.hpp"
#include "frame/persistence/vehicle_seat_hooks.hpp"

namespace game {

void RegisterDrivingComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;

    // Each string spells its C++ type exactly, underscores included or absent as in the type, so a
    // renamed class needs both halves of its line changed.
    ComponentTypes::Register<Torqa_CarController>("Torqa_CarController");
    ComponentTypes::Register<Torqa_Engine>("Torqa_Engine");
    ComponentTypes::Register<Torqa_FuelTank>("Torqa_FuelTank");
    ComponentTypes::Register<Torqa_Axles>("Torqa_Axles");
    // No include above bears this type's name; its declaration comes in through one of the other
    // headers, so removing an include that looks unneeded can break this line.
    ComponentTypes::Register<Torqa_WheelCollider>("Torqa_WheelCollider");
    ComponentTypes::Register<Torqa_Inputs>("Torqa_Inputs");
    ComponentTypes::Register<Torqa_MobileButton>("Torqa_MobileButton");
    ComponentTypes::Register<Torqa_Stability>("Torqa_Stability");
    ComponentTypes::Register<Torqa_Damage>("Torqa_Damage");
    ComponentTypes::Register<TorqaWheelDetailSync>("TorqaWheelDetailSync");
    ComponentTypes::Register<Torqa_Camera>("Torqa_Camera");
    ComponentTypes::Register<Torqa_SceneManager>("Torqa_SceneManager");
    ComponentTypes::Register<FirstPersonPlayer>("FirstPersonPlayer");
    ComponentTypes::Register<FirstPersonJoystick>("FirstPersonJoystick");
    ComponentTypes::Register<Kobal_EnterExitPlayer>("Kobal_EnterExitPlayer");
    ComponentTypes::Register<Kobal_EnterExitVehicle>("Kobal_EnterExitVehicle");
    ComponentTypes::Register<Kobal_EnterExitManager>("Kobal_EnterExitManager");
    ComponentTypes::Register<Kobal_InputManager>("Kobal_InputManager");
    ComponentTypes::Register<MinimapItem>("MinimapItem");
    ComponentTypes::Register<MinimapRenderer>("MinimapRenderer");
    ComponentTypes::Register<MinimapRoutes>("MinimapRoutes");
    ComponentTypes::Register<WaypointWorldMarker>("WaypointWorldMarker");
    ComponentTypes::Register<Zentrovis>("Zentrovis");

    // Kobal_EnterExitManager sends these two messages by the same strings when a player gets in,
    // so a changed spelling here has to be changed there too. The bool in the template list is the
    // type of the argument that travels with the message.
    MessageRegistry::Register<Torqa_CarController, bool>("SetCanControl", &Torqa_CarController::SetCanControl);
    MessageRegistry::Register<Torqa_CarController, bool>("SetEngine", &Torqa_CarController::SetEngine);
    MessageRegistry::Register<Torqa_Camera, bool>("ToggleCamera", &Torqa_Camera::ToggleCamera);
    // The argument type is a pointer to the controller, which matches what the manager passes
    // along with "SetTarget" after it has switched on the camera of the entered car.
    MessageRegistry::Register<Torqa_Camera, Torqa_CarController*>("SetTarget", &Torqa_Camera::SetTarget);
    // The interface shell releases the on-foot stick by message when a window opens.
    MessageRegistry::Register<FirstPersonJoystick>("Release", &FirstPersonJoystick::Release);
    // The world save seats the restored player in his car through these.
    VehicleSeatHooks::SetInstaller(&FillVehicleSeatHooks);
}

}  // namespace game
