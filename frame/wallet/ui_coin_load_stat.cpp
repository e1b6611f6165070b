/*
 * Copies a wallet's money and crystal totals into two text labels: Awake subscribes to the
 * wallet's events, the handlers write each new total, and OnDestroy drops the subscriptions.
 */
#include "frame/wallet/ui_coin_load_stat.hpp"

#include <string>

namespace game {

void UICoinLoadStat::Awake() {
    Coins* coins = _coins.Get();
    if (!coins) return;
    _coinCheck = coins->CoinCheck.Subscribe(this, &UICoinLoadStat::OnCoinCheck);
    _crystCheck = coins->CrystCheck.Subscribe(this, &UICoinLoadStat::OnCrystCheck);
    // Fills the money label at once, without waiting for the next event.
    OnCoinCheck(coins->Coin());
}

void UICoinLoadStat::OnDestroy() {
    // The wallet may be gone already: its subscriptions then do nothing.
    _coinCheck.Reset();
    _crystCheck.Reset();
}

void UICoinLoadStat::OnCoinCheck(int total) {
    if (engine::TextGraphic* label = coinText.Get()) label->SetText(std::to_string(total));
}

void UICoinLoadStat::OnCrystCheck(int total) {
    if (engine::TextGraphic* label = crestText.Get()) label->SetText(std::to_string(total));
}

}  // namespace game
