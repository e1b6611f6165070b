#include "frame/wallet/ui_coin_load_stat.hpp"

#include <string>

namespace game {

void UICoinLoadStat::Awake() {
    Coins* coins = _coins.Get();
    if (!coins) return;
    coins->CoinCheck.Add(this, &UICoinLoadStat::OnCoinCheck);
    coins->CrystCheck.Add(this, &UICoinLoadStat::OnCrystCheck);
    _subscribed = coins;
    OnCoinCheck(coins->Coin());
}

void UICoinLoadStat::OnDestroy() {
    if (Coins* coins = _subscribed.Get()) {
        coins->CoinCheck.Remove(this, &UICoinLoadStat::OnCoinCheck);
        coins->CrystCheck.Remove(this, &UICoinLoadStat::OnCrystCheck);
    }
}

void UICoinLoadStat::OnCoinCheck(int total) {
    if (engine::TextGraphic* label = coinText.Get()) label->SetText(std::to_string(total));
}

void UICoinLoadStat::OnCrystCheck(int total) {
    if (engine::TextGraphic* label = crestText.Get()) label->SetText(std::to_string(total));
}

}  // namespace game
