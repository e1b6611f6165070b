/*
 * Reacts to storage results for one reward button: a failed load is logged and leaves the button's
 * active state as it was, while a save result is just logged.
 */
#include "monetization/ads/reward_unlock.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"

namespace game {

void RewardUnlock::ShowReward() { isCurrentReward = buttonKey; }

void RewardUnlock::OnStorageGetCompleted(bool success, std::string_view data) {
    if (!success) {
        engine::LogWarning("[RewardUnlock] Ошибка при загрузке состояния для {}", buttonKey);
        return;
    }
    GetGameObject().SetActive(data != "1");
}

void RewardUnlock::OnStorageSetCompleted(bool success) {
    engine::LogInfo("[RewardUnlock] Сохранение для {}: {}", buttonKey, success ? "True" : "False");
}

}  // namespace game
