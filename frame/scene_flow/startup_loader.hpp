#pragma once
// Sends a player who starts the game for the very first time to the tutorial
// scene. It acts when it is created, so it sits first in the start scene.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class StartupLoader final : public engine::Component {
public:
    /// The marker of an earlier start (1 once started); LoadingEmulator shares it.
    static constexpr std::string_view kPrefKey = "HasLaunchedBefore";

    int tutorialSceneIndex = 1;

    void Awake() override;

    static void Describe(engine::TypeBuilder<StartupLoader>& t) {
        t.Field("tutorialSceneIndex", &StartupLoader::tutorialSceneIndex);
    }
};

}  // namespace game
