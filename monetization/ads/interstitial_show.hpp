#pragma once
// Button and event hooks of the ad facade, and the two behaviourless holders
// the scenes carry.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Bound to a button or scene event: asks the facade for an interstitial.
class Interstitial_Show final : public engine::Component {
public:
    void ShowInterstitisl();
};

/// Kept for the scenes that carry it; no behaviour.
class AdsController final : public engine::Component {
public:
    static AdsController* Instance();
    void Awake() override;
};

/// Kept for the scenes that carry it; no behaviour.
class AdsTimer final : public engine::Component {
public:
    engine::Handle<engine::GameObject> TimerPanel;
    engine::Handle<engine::GameObject> TimerText;
    static void Describe(engine::TypeBuilder<AdsTimer>& t) {
        t.Field("TimerPanel", &AdsTimer::TimerPanel);
        t.Field("TimerText", &AdsTimer::TimerText);
    }
};

}  // namespace game
