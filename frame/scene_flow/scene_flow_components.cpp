#include "frame/scene_flow/scene_flow_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/localization/language_btn.hpp"
#include "frame/localization/language_manager.hpp"
#include "frame/localization/language_pick_panel.hpp"
#include "frame/scene_flow/load_menu.hpp"
#include "frame/scene_flow/loading_emulator.hpp"
#include "frame/scene_flow/scene_change_listener.hpp"
#include "frame/scene_flow/startup_loader.hpp"

namespace game {
void RegisterSceneFlowComponents() {
    engine::ComponentTypes::Register<AdaptiveSceneController>("AdaptiveSceneController");
    engine::ComponentTypes::Register<LanguageManager>("LanguageManager");
    engine::ComponentTypes::Register<LanguageBtn>("LanguageBtn");
    engine::ComponentTypes::Register<LanguagePickPanel>("LanguagePickPanel");
    engine::ComponentTypes::Register<StartupLoader>("StartupLoader");
    engine::ComponentTypes::Register<LoadingEmulator>("LoadingEmulator");
    engine::ComponentTypes::Register<LoadMenu>("LoadMenu");
    engine::ComponentTypes::Register<SceneChangeListener>("SceneChangeListener");
    engine::MessageRegistry::Register<LoadingEmulator>("PlayScreen", &LoadingEmulator::PlayScreen);
    engine::MessageRegistry::Register<LoadMenu, int>("Load", &LoadMenu::Load);
}
}  // namespace game
