/*
 * Enters two component types in the engine's type registry, each under a string equal to its class
 * name.
 */
#include "frame/bases/bases_components.hpp"

#include "engine/core/component_types.hpp"
#include "frame/bases/delay_call.hpp"
#include "frame/bases/frame_run_state.hpp"

namespace game {
void RegisterBasesComponents() {
    engine::ComponentTypes::Register<DelayCallRunner>("DelayCallRunner");
    engine::ComponentTypes::Register<FrameRunState>("FrameRunState");
}
}  // namespace game
