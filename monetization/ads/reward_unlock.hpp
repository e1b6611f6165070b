#pragma once
// A reward button whose shown state would come from a remote key-value
// storage; the callbacks are ready for such a storage, which nothing queries yet.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class RewardUnlock final : public engine::Component {
public:
    /// The button's storage key (scene data).
    std::string buttonKey;
    std::string isCurrentReward;

    static void Describe(engine::TypeBuilder<RewardUnlock>& t) {
        t.Field("buttonKey", &RewardUnlock::buttonKey);
        t.Field("isCurrentReward", &RewardUnlock::isCurrentReward);
    }

    void ShowReward();
    /// On success the button is hidden exactly when `data` is "1".
    void OnStorageGetCompleted(bool success, std::string_view data);
    void OnStorageSetCompleted(bool success);
};

}  // namespace game
