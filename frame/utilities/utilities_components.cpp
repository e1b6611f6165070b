/*
 * Enters the shared utility components in the engine's type registry, each under a string equal to
 * its class name.
 */
#include "frame/utilities/utilities_components.hpp"

#include "engine/core/component_types.hpp"
#include "frame/utilities/active_checker.hpp"
#include "frame/utilities/billboard_manager.hpp"
#include "frame/utilities/combine_objects.hpp"
#include "frame/utilities/debug_mouse_area.hpp"
#include "frame/utilities/face_main_camera.hpp"
#include "frame/utilities/fade_out_panel.hpp"
#include "frame/utilities/game_time_events.hpp"
#include "frame/utilities/hide_on_platform.hpp"
#include "frame/utilities/remove_all_objects.hpp"
#include "frame/utilities/rotate_object_z.hpp"
#include "frame/utilities/scale_pulse_2d.hpp"

namespace game {
// The strings are written out separately from the types, so renaming a class leaves its registered
// name as it was, and changing a string affects whatever looks the type up by it. A new utility
// component needs its header included above and its own Register line here.
void RegisterUtilitiesComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<ActiveChecker>("ActiveChecker");
    // Has no header of its own name above; its declaration arrives through the included ones.
    ComponentTypes::Register<Billboard>("Billboard");
    ComponentTypes::Register<BillboardManager>("BillboardManager");
    ComponentTypes::Register<CombineObjects>("CombineObjects");
    ComponentTypes::Register<DebugMouseArea>("DebugMouseArea");
    ComponentTypes::Register<FaceMainCamera>("FaceMainCamera");
    ComponentTypes::Register<FadeOutPanel>("FadeOutPanel");
    ComponentTypes::Register<GameTimeEvents>("GameTimeEvents");
    ComponentTypes::Register<HideOnPlatform>("HideOnPlatform");
    ComponentTypes::Register<RemoveAllObjects>("RemoveAllObjects");
    ComponentTypes::Register<RotateObjectZ>("RotateObjectZ");
    ComponentTypes::Register<ScalePulse2D>("ScalePulse2D");
}
}  // namespace game
