#include "frame/scene_flow/scene_flow_components.hpp"

#include "engine/core/component_types.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/localization/language_btn.hpp"
#include "frame/localization/language_manager.hpp"
#include "frame/localization/language_pick_panel.hpp"

namespace game {
void RegisterSceneFlowComponents() {
    engine::ComponentTypes::Register<AdaptiveSceneController>("AdaptiveSceneController");
    engine::ComponentTypes::Register<LanguageManager>("LanguageManager");
    engine::ComponentTypes::Register<LanguageBtn>("LanguageBtn");
    engine::ComponentTypes::Register<LanguagePickPanel>("LanguagePickPanel");
}
}  // namespace game
