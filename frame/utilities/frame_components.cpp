/*
 * Enters component classes into the engine's type table, each under a string equal to its class
 * name. The work is a flat run of template calls in one function, and no state is kept here. The
 * includes supply the classes named as template arguments, so a new component needs its header
 * included as well as a call.
 */
#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"
#include "frame/utilities/active_checker.hpp"
#include "frame/utilities/billboard_manager.hpp"
#include "frame/utilities/combine_objects.hpp"
#include "frame/utilities/time/date_range_event_trigger.hpp"
#include "frame/utilities/debug_mouse_area.hpp"
#include "frame/bases/delay_call.hpp"
#include "frame/scene_flow/dont_dest.hpp"
#include "frame/utilities/face_main_camera.hpp"
#include "frame/utilities/fade_out_panel.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/utilities/game_time_events.hpp"
#include "frame/scene_flow/gameplay_mark.hpp"
#include "frame/utilities/hide_on_platform.hpp"
#include "frame/persistence/prefs_sync_updater.hpp"
#include "frame/utilities/remove_all_objects.hpp"
#include "frame/utilities/rotate_object_z.hpp"
#include "frame/utilities/scale_pulse_2d.hpp"
#include "frame/scene_flow/select_map_trigger.hpp"
#include "frame/persistence/session_storage.hpp"
#include "frame/persistence/start_save_loader.hpp"
#include "frame/persistence/deleted_object_manager.hpp"
#include "frame/persistence/dynamic_instance.hpp"
#include "frame/persistence/dynamic_scene_saver.hpp"
#include "frame/persistence/save_scene.hpp"
#include "frame/persistence/saveable_item.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"
#include "frame/persistence/unique_id.hpp"
#include "frame/interface/vector_event_input_processor.hpp"
#include "frame/interface/weapon_ui_button.hpp"

namespace game {
// The string is separate from the C++ identifier: renaming a class leaves the registered name as
// it was until the literal is edited too. Whatever refers to a component by its string depends on
// that literal staying the same.
void RegisterFrameComponents() {
    // Start-up services, save store and small utilities.
    using engine::ComponentTypes;
    ComponentTypes::Register<ActiveChecker>("ActiveChecker");
    // Billboard has no include under its own name; its declaration arrives through one of the
    // other headers.
    ComponentTypes::Register<Billboard>("Billboard");
    ComponentTypes::Register<BillboardManager>("BillboardManager");
    ComponentTypes::Register<CombineObjects>("CombineObjects");
    ComponentTypes::Register<DateRangeEventTrigger>("DateRangeEventTrigger");
    ComponentTypes::Register<DebugMouseArea>("DebugMouseArea");
    ComponentTypes::Register<DelayCallRunner>("DelayCallRunner");
    ComponentTypes::Register<DontDest>("DontDest");
    // Declares no Describe of its own, unlike CombineObjects, DebugMouseArea and FadeOutPanel; the
    // same call registers classes with and without one.
    ComponentTypes::Register<FaceMainCamera>("FaceMainCamera");
    ComponentTypes::Register<FadeOutPanel>("FadeOutPanel");
    // The word filter includes this class's header for the per-run state that holds its loaded
    // lists.
    ComponentTypes::Register<FrameRunState>("FrameRunState");
    ComponentTypes::Register<GameTimeEvents>("GameTimeEvents");
    ComponentTypes::Register<GameplayMark>("GameplayMark");
    ComponentTypes::Register<HideOnPlatform>("HideOnPlatform");
    ComponentTypes::Register<PrefsSyncUpdater>("PrefsSyncUpdater");
    ComponentTypes::Register<RemoveAllObjects>("RemoveAllObjects");
    ComponentTypes::Register<RotateObjectZ>("RotateObjectZ");
    ComponentTypes::Register<ScalePulse2D>("ScalePulse2D");
    ComponentTypes::Register<SelectMapTrigger>("SelectMapTrigger");
    // SessionStorage and StartSaveLoader, like PrefsSyncUpdater above, have their headers in the
    // persistence folder but are listed with the start-up services, not with the world save.
    ComponentTypes::Register<SessionStorage>("SessionStorage");
    ComponentTypes::Register<StartSaveLoader>("StartSaveLoader");
    // The world save.
    ComponentTypes::Register<UnifiedSaveLoadManager>("UnifiedSaveLoadManager");
    ComponentTypes::Register<UniqueID>("UniqueID");
    ComponentTypes::Register<DynamicInstance>("DynamicInstance");
    ComponentTypes::Register<SaveableItem>("SaveableItem");
    ComponentTypes::Register<SaveScene>("SaveScene");
    ComponentTypes::Register<DeletedObjectManager>("DeletedObjectManager");
    ComponentTypes::Register<DynamicSceneSaver>("DynamicSceneSaver");
    // The last two come from the interface folder and do not belong to the world save group above.
    ComponentTypes::Register<VectorEventInputProcessor>("VectorEventInputProcessor");
    ComponentTypes::Register<WeaponUIButton>("WeaponUIButton");
}
}  // namespace game
