/*
 * Answers whether a touch lies over the interface, either by asking the event system or by
 * counting raycast hits; without an event system both answers are false.
 */
#include "frame/utilities/touch_utils.hpp"

#include <vector>

#include "engine/ui/event_system.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace game {

bool TouchUtils::IsPointerOverUIObject(const glm::vec3&) {
    engine::EventSystem* events = engine::EventSystem::Current();
    return events && events->IsPointerOverGameObject();
}

bool TouchUtils::IsPointerOverUIObject(const glm::vec3& touchPos, int allowedTouches) {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return false;
    engine::PointerEventData data(events);
    data.position = glm::vec2(touchPos.x, touchPos.y);
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(data, hits);
    // With `allowedTouches` at 1, one hit gives false and two give true.
    return static_cast<int>(hits.size()) > allowedTouches;
}

}  // namespace game
