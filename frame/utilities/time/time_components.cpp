/*
 * Binds the date-range trigger component to its type name in the engine's component registry.
 */
#include "frame/utilities/time/time_components.hpp"

#include "engine/core/component_types.hpp"
#include "frame/utilities/time/date_range_event_trigger.hpp"

namespace game {
void RegisterTimeComponents() {
    engine::ComponentTypes::Register<DateRangeEventTrigger>("DateRangeEventTrigger");
}
}  // namespace game
