/*
 * Ties type names to component classes, and message names to methods, so that scene data can refer
 * to them as text. The start-up tests call it before they load scenes whose JSON names
 * StartupLoader or LoadingEmulator.
 */
#include "frame/scene_flow/scene_flow_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/scene_flow/dont_dest.hpp"
#include "frame/scene_flow/gameplay_mark.hpp"
#include "frame/scene_flow/load_menu.hpp"
#include "frame/scene_flow/loading_emulator.hpp"
#include "frame/scene_flow/scene_change_listener.hpp"
#include "frame/scene_flow/select_map_trigger.hpp"
#include "frame/scene_flow/startup_loader.hpp"

namespace game {
void RegisterSceneFlowComponents() {
    engine::ComponentTypes::Register<AdaptiveSceneController>("AdaptiveSceneController");
    engine::ComponentTypes::Register<DontDest>("DontDest");
    engine::ComponentTypes::Register<GameplayMark>("GameplayMark");
    engine::ComponentTypes::Register<SelectMapTrigger>("SelectMapTrigger");
    engine::ComponentTypes::Register<StartupLoader>("StartupLoader");
    engine::ComponentTypes::Register<LoadingEmulator>("LoadingEmulator");
    engine::ComponentTypes::Register<LoadMenu>("LoadMenu");
    engine::ComponentTypes::Register<SceneChangeListener>("SceneChangeListener");
    // The name is a plain string, so renaming the method does not change what callers must send.
    engine::MessageRegistry::Register<LoadingEmulator>("PlayScreen", &LoadingEmulator::PlayScreen);
    // Load takes an argument, so its type is part of the registration.
    engine::MessageRegistry::Register<LoadMenu, int>("Load", &LoadMenu::Load);
}
}  // namespace game
