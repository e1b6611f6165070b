#pragma once
// The zone in front of the tuning shop: stepping in opens the shop (and moves
// the tutorial on at its shop stage) and hides the player's interface;
// stepping out shows it again and closes the tuning warehouse window.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "frame/wallet/coins.hpp"

namespace engine {
class Collider;
}

namespace game {

class TuningShopTrigger final : public engine::Component {
public:
    /// The tutorial stage that waits for the player at the shop.
    static constexpr int kShopTutorialStage = 13;

    /// The order board's button that opens the tuning shop.
    engine::Handle<engine::Button> ShopTuning;
    /// The close button of the tuning warehouse window.
    engine::Handle<engine::Button> CloseView;
    /// Hidden while the player stands in the zone.
    std::vector<engine::Handle<engine::GameObject>> PlayersUI;

    /// Shows every PlayersUI object again.
    void OffUI();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<TuningShopTrigger>& t) {
        t.Field("ShopTuning", &TuningShopTrigger::ShopTuning);
        t.Field("CloseView", &TuningShopTrigger::CloseView);
        t.Field("PlayersUI", &TuningShopTrigger::PlayersUI);
    }

private:
    void SetPlayersUI(bool visible);
};

/// Does nothing: it only points at the scene's wallet.
class UICoin final : public engine::Component {
public:
    engine::Handle<Coins> coins;

    static void Describe(engine::TypeBuilder<UICoin>& t) { t.Field("coins", &UICoin::coins); }
};

}  // namespace game
