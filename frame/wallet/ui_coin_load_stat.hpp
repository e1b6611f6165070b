/*
 * Declares a component that is driven by wallet events instead of polling every frame.
 */
#pragma once
// The on-screen money and crystal counters of a wallet.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/wallet/coins.hpp"

namespace game {

class UICoinLoadStat final : public engine::Component {
public:
    engine::Handle<engine::TextGraphic> coinText;
    engine::Handle<engine::TextGraphic> crestText;
    // Read in Awake alone: if it resolves to null then, nothing is subscribed and setting it later
    // has no effect.
    engine::Handle<Coins> _coins;

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<UICoinLoadStat>& t) {
        t.Field("coinText", &UICoinLoadStat::coinText);
        t.Field("crestText", &UICoinLoadStat::crestText);
        t.Field("_coins", &UICoinLoadStat::_coins);
    }

private:
    void OnCoinCheck(int total);
    void OnCrystCheck(int total);

    // Kept as members so that OnDestroy can end both subscriptions.
    engine::Subscription _coinCheck;
    engine::Subscription _crystCheck;
};

}  // namespace game
