/*
 * Registers the adaptive scene controller and the language components under their class names, so
 * that they can be looked up by text; each string must match the name used in scene data.
 */
#include "frame/scene_flow_components.hpp"

#include "engine/core/component_types.hpp"
#include "frame/adaptive_scene_controller.hpp"
#include "frame/language_btn.hpp"
#include "frame/language_manager.hpp"
#include "frame/language_pick_panel.hpp"

namespace game {
void RegisterSceneFlowComponents() {
    engine::ComponentTypes::Register<AdaptiveSceneController>("AdaptiveSceneController");
    engine::ComponentTypes::Register<LanguageManager>("LanguageManager");
    engine::ComponentTypes::Register<LanguageBtn>("LanguageBtn");
    engine::ComponentTypes::Register<LanguagePickPanel>("LanguagePickPanel");
}
}  // namespace game
