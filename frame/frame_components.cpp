/*
 * Binds component classes to the text names under which scene and template files refer to them. It
 * is one flat run of registrations with no state of its own, and the function has to run before
 * content that uses these names is loaded.
 */
#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"
#include "frame/active_checker.hpp"
#include "frame/billboard_manager.hpp"
#include "frame/combine_objects.hpp"
#include "frame/date_range_event_trigger.hpp"
#include "frame/debug_mouse_area.hpp"
#include "frame/delay_call.hpp"
#include "frame/dont_dest.hpp"
#include "frame/face_main_camera.hpp"
#include "frame/fade_out_panel.hpp"
#include "frame/frame_run_state.hpp"
#include "frame/game_time_events.hpp"
#include "frame/gameplay_mark.hpp"
#include "frame/hide_on_platform.hpp"
#include "frame/prefs_sync_updater.hpp"
#include "frame/remove_all_objects.hpp"
#include "frame/rotate_object_z.hpp"
#include "frame/scale_pulse_2d.hpp"
#include "frame/select_map_trigger.hpp"
#include "frame/session_storage.hpp"
#include "frame/start_save_loader.hpp"
#include "frame/vector_event_input_processor.hpp"
#include "frame/weapon_ui_button.hpp"

namespace game {
void RegisterFrameComponents() {
    // Start-up services, save store and small utilities.
    using engine::ComponentTypes;
    // The string, not the C++ type, is what data files hold. Renaming a class therefore means
    // keeping its old string or changing the files along with it.
    ComponentTypes::Register<ActiveChecker>("ActiveChecker");
    // Billboard has no include under its own name; its declaration arrives through one of the
    // headers above.
    ComponentTypes::Register<Billboard>("Billboard");
    ComponentTypes::Register<BillboardManager>("BillboardManager");
    ComponentTypes::Register<CombineObjects>("CombineObjects");
    ComponentTypes::Register<DateRangeEventTrigger>("DateRangeEventTrigger");
    ComponentTypes::Register<DebugMouseArea>("DebugMouseArea");
    // The registered component is the runner, although the header is named after the call.
    ComponentTypes::Register<DelayCallRunner>("DelayCallRunner");
    ComponentTypes::Register<DontDest>("DontDest");
    ComponentTypes::Register<FaceMainCamera>("FaceMainCamera");
    ComponentTypes::Register<FadeOutPanel>("FadeOutPanel");
    ComponentTypes::Register<FrameRunState>("FrameRunState");
    // The list is kept in plain character order, so GameTimeEvents comes before GameplayMark: a
    // capital T sorts before a small p.
    ComponentTypes::Register<GameTimeEvents>("GameTimeEvents");
    ComponentTypes::Register<GameplayMark>("GameplayMark");
    ComponentTypes::Register<HideOnPlatform>("HideOnPlatform");
    ComponentTypes::Register<PrefsSyncUpdater>("PrefsSyncUpdater");
    ComponentTypes::Register<RemoveAllObjects>("RemoveAllObjects");
    ComponentTypes::Register<RotateObjectZ>("RotateObjectZ");
    ComponentTypes::Register<ScalePulse2D>("ScalePulse2D");
    ComponentTypes::Register<SelectMapTrigger>("SelectMapTrigger");
    ComponentTypes::Register<SessionStorage>("SessionStorage");
    ComponentTypes::Register<StartSaveLoader>("StartSaveLoader");
    ComponentTypes::Register<VectorEventInputProcessor>("VectorEventInputProcessor");
    ComponentTypes::Register<WeaponUIButton>("WeaponUIButton");
}
}  // namespace game
