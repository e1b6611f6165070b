#pragma once
// Hides the pack of first-launch interface objects while a tutorial runs.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class TutorialUIManager final : public engine::Component {
public:
    /// The manager created last; null when none is alive (callers test it).
    static TutorialUIManager* Instance();

    std::vector<engine::Handle<engine::GameObject>> FirstUIPack;

    void Off();
    void On();

    void Awake() override;

    static void Describe(engine::TypeBuilder<TutorialUIManager>& t) {
        t.Field("FirstUIPack", &TutorialUIManager::FirstUIPack);
    }
};

}  // namespace game
