/*
 * Enters Transform in the ComponentTypes registry, where type names are looked up.
 */
#include "engine/core/engine_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/transform.hpp"

namespace engine {
void RegisterEngineComponents() { ComponentTypes::Register<Transform>("Transform"); }
}  // namespace engine
