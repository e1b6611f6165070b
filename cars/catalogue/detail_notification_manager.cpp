/*
 * Switches three badges on or off by testing the given part ids against sets that Awake fills from
 * the id lists, so later edits to those lists have no effect until Awake runs again.
 */
#include "cars/catalogue/detail_notification_manager.hpp"

#include <algorithm>

namespace game {

void DetailNotificationManager::Awake() {
    _set1 = {group1IDs.begin(), group1IDs.end()};
    _set2 = {group2IDs.begin(), group2IDs.end()};
    _set3 = {group3IDs.begin(), group3IDs.end()};
}

void DetailNotificationManager::UpdateNotifications(std::span<const std::string> currentDetailIds) {
    const auto show = [&](const engine::Handle<engine::GameObject>& icon,
                          const std::set<std::string, std::less<>>& group) {
        engine::GameObject* badge = icon.Get();
        // An icon left unset is skipped without affecting the others.
        if (!badge) return;
        badge->SetActive(std::any_of(currentDetailIds.begin(), currentDetailIds.end(),
                                     [&](const std::string& id) { return group.contains(id); }));
    };
    show(icon1, _set1);
    show(icon2, _set2);
    show(icon3, _set3);
}

}  // namespace game
