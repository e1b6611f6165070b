#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Objects that exist only from a quality level on (or, inverted, only below it).
class DisableOnQualityLevel final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    /// Sets the objects active when (level >= activeQLandAbove) == activateIfConditionMet.
    void ApplyQualitySettings(int qualityLevel);

    static void Describe(engine::TypeBuilder<DisableOnQualityLevel>& t) {
        t.Field("_dependantGOs", &DisableOnQualityLevel::_dependantGOs);
        t.Field("activeQLandAbove", &DisableOnQualityLevel::activeQLandAbove);
        t.Field("activateIfConditionMet", &DisableOnQualityLevel::activateIfConditionMet);
    }

    std::vector<engine::Handle<engine::GameObject>> _dependantGOs;
    int activeQLandAbove = 1;
    bool activateIfConditionMet = true;

private:
    engine::Subscription _levelChanged;
};

}  // namespace game
