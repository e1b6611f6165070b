#pragma once
#include "engine/core/component.hpp"
#include "engine/event/event.hpp"

namespace game {

/// Process-wide gameplay and loading markers with their events.
class GameplayMark final : public engine::Component {
public:
    static engine::Event<>& OnGameplayStart();
    static engine::Event<>& OnGameplayStop();
    static engine::Event<>& OnLoadingStart();
    static engine::Event<>& OnLoadingStop();
    static bool IsInGameplay();

    /// Raises OnGameplayStart unless already in gameplay.
    static void GameplayStart();
    /// Raises OnGameplayStop unless not in gameplay.
    static void GameplayStop();
    /// Raise their events every time.
    static void LoadingStart();
    static void LoadingStop();
};

}  // namespace game
