/*
 * Makes the engine's component types known by name with one call: Transform is registered here
 * directly, the rest through one function per module. A module whose function is not called here
 * does not get its types registered by this call.
 */
#include "engine/register/engine_components.hpp"

#include "engine/anim/anim_components.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/transform.hpp"
#include "engine/di/di_components.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/render_components.hpp"
#include "engine/ui/ui_components.hpp"
#include "engine/vehicle/vehicle_components.hpp"

namespace engine {
void RegisterEngineComponents() {
    ComponentTypes::Register<Transform>("Transform");
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterRenderComponents();
    RegisterDiComponents();
    RegisterUiComponents();
    RegisterPhysicsComponents();
    RegisterVehicleComponents();
}
}  // namespace engine
