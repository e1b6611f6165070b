#include "frame/scene_flow/scene_flow_components.hpp"

#include "engine/core/component_types.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/scene_flow/dont_dest.hpp"
#include "frame/scene_flow/gameplay_mark.hpp"
#include "frame/scene_flow/select_map_trigger.hpp"

namespace game {
void RegisterSceneFlowComponents() {
    engine::ComponentTypes::Register<AdaptiveSceneController>("AdaptiveSceneController");
    engine::ComponentTypes::Register<DontDest>("DontDest");
    engine::ComponentTypes::Register<GameplayMark>("GameplayMark");
    engine::ComponentTypes::Register<SelectMapTrigger>("SelectMapTrigger");
}
}  // namespace game
