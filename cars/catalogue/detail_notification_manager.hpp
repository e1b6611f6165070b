#pragma once
// The three category badges of the repair scene: each lights while a part of
// its group still needs work.
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class DetailNotificationManager final : public engine::Component {
public:
    std::vector<std::string> group1IDs;
    std::vector<std::string> group2IDs;
    std::vector<std::string> group3IDs;
    engine::Handle<engine::GameObject> icon1;
    engine::Handle<engine::GameObject> icon2;
    engine::Handle<engine::GameObject> icon3;

    /// Each badge that is set is shown exactly when one of the ids belongs to its group.
    void UpdateNotifications(std::span<const std::string> currentDetailIds);

    void Awake() override;

    static void Describe(engine::TypeBuilder<DetailNotificationManager>& t) {
        t.Field("group1IDs", &DetailNotificationManager::group1IDs);
        t.Field("group2IDs", &DetailNotificationManager::group2IDs);
        t.Field("group3IDs", &DetailNotificationManager::group3IDs);
        t.Field("icon1", &DetailNotificationManager::icon1);
        t.Field("icon2", &DetailNotificationManager::icon2);
        t.Field("icon3", &DetailNotificationManager::icon3);
    }

private:
    std::set<std::string, std::less<>> _set1;
    std::set<std::string, std::less<>> _set2;
    std::set<std::string, std::less<>> _set3;
};

}  // namespace game
