/*
 * Keeps the player's coins and crystals in memory and in the save store, and announces changes
 * through events. Several wallets can share the same keys, so paying and earning re-read the store
 * before changing the balance, then save it. One wallet at a time is the shared instance, which
 * receives store rewards and late ad rewards.
 */
#include "frame/wallet/coins.hpp"

#include <limits>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/save_load.hpp"
#include "monetization/ads/adwell_ads.hpp"
#include "monetization/store/iap_consumer.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<Coins>> gInstance;
}

Coins* Coins::Instance() { return gInstance->Get(); }

engine::Event<>& Coins::MenuMoneyRefresh() {
    static engine::StaticEvent<> ev;
    return ev;
}

// The wallet that wakes last becomes the shared instance, replacing an earlier one until that one
// claims the place back.
void Coins::Awake() {
    *gInstance = this;
    // The store items' coin rewards are paid into whichever wallet is in use when they are granted.
    IAPConsumer::SetCoinRewardHandler([](int amount) {
        if (Coins* wallet = Instance()) {
            wallet->AddCoin(amount);
            return;
        }
        engine::LogWarning("No wallet to pay {} coins into; the coin reward is dropped", amount);
    });
}

void Coins::Start() {
    // A garage wallet listens for closing scenes so that it can take over again as the shared
    // instance.
    if (isGarage) {
        if (AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate()) {
            _sceneClosed = controller->OnSceneClosed.Subscribe(this, &Coins::OnAdditiveSceneClosed);
        }
    }
    LoadData();
}

// Ends the subscription, so a later scene close does not call into a destroyed wallet.
void Coins::OnDestroy() { _sceneClosed.Reset(); }

void Coins::OnAdditiveSceneClosed(AdaptiveSceneController::SceneResult /*result*/) {
    *gInstance = this;
    engine::LogInfo("UpdataInstance");
    // The closing scene's wallet may have spent or earned on the same keys.
    ReloadMoney();
    // ReloadMoney is silent once the first launch is recorded, so the event is raised here.
    CoinCheck.Raise(_coin);
}

void Coins::SetCryst(int value) {
    _cryst = value;
    CrystCheck.Raise(_cryst);
}

// The first launch writes the starting balances and the flag together before saving; later calls
// read the stored values. Both paths raise the events, even when nothing changed.
void Coins::LoadData() {
    if (SaveLoad::GetInt(kFirstLaunchKey, 0) == 0) {
        _coin = initCoin;
        SetCryst(0);
        // Straight into the store: SaveLoad::SetInt skips a 0 on an absent key, and the
        // main menu and the next start expect both keys to exist from the first start on.
        engine::PrefStore& prefs = GetWorld().Prefs();
        prefs.SetInt(coinNameSave, _coin);
        prefs.SetInt(crystNameSave, 0);
        prefs.SetInt(kFirstLaunchKey, 1);
        prefs.Save();
        engine::LogInfo("[FirstRun] Coins set to initCoin={}", initCoin);
    } else {
        _coin = SaveLoad::GetInt(coinNameSave, 0);
        SetCryst(SaveLoad::GetInt(crystNameSave, 0));
        engine::LogInfo("Money Load + {}", _coin);
        engine::LogInfo("initCoin Load + {}", initCoin);
    }
    MenuMoneyRefresh().Raise();
    CoinCheck.Raise(_coin);
}

// Refreshes coins alone, without events, except before the first launch, when LoadData does the
// full setup.
void Coins::ReloadMoney() {
    if (SaveLoad::GetInt(kFirstLaunchKey, 0) == 0) {
        LoadData();
        return;
    }
    _coin = SaveLoad::GetInt(coinNameSave, 0);
}

int Coins::Coin() {
    // Until the first launch is recorded, the in-memory value is returned, since the store has no
    // balance yet.
    if (SaveLoad::GetInt(kFirstLaunchKey, 0) != 0) _coin = SaveLoad::GetInt(coinNameSave, 0);
    return _coin;
}

bool Coins::Pay(int cost) {
    LoadData();
    // A negative cost is refused, because subtracting it would add coins. With 100 coins a cost of
    // 30 leaves 70, and a cost of 100 is still accepted.
    if (cost >= 0 && _coin >= cost) {
        _coin -= cost;
        CoinCheck.Raise(_coin);
        engine::LogInfo("Pay Money + {}", cost);
        engine::LogInfo("Total Money + {}", _coin);
        SaveData();
        // Raised after saving, so listeners that read the store find the new balance.
        MenuMoneyRefresh().Raise();
        return true;
    }
    if (engine::GameObject* shop = ShopPanel.Get()) shop->SetActive(true);
    return false;
}

void Coins::AddCoin(int amount) {
    if (amount < 0) return;
    ReloadMoney();
    // Summed in 64 bits and capped: 2147483600 + 100 becomes 2147483647 instead of overflowing.
    const long long sum = static_cast<long long>(_coin) + amount;
    _coin = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
    CoinCheck.Raise(_coin);
    engine::LogInfo("Earn Money + {}", amount);
    engine::LogInfo("Total Money + {}", _coin);
    SaveData();
    MenuMoneyRefresh().Raise();
}

void Coins::SaveData() {
    SaveLoad::SetInt(coinNameSave, _coin);
    engine::LogInfo("Money Save + {}", _coin);
}

void Coins::RewardAddMoney() {
    rewardShow = true;
    AdwellAds* ads = AdwellAds::Instance();
    if (!ads) {
        engine::LogWarning("Coins: no ad facade, the rewarded money ad is not shown");
        return;
    }
    // The ad can outlast this object, so the callback holds a handle, not a raw `this`.
    const engine::Handle<Coins> self(this);
    ads->ShowRewarded([self] {
        // The reward is earned even when this wallet's scene has closed meanwhile.
        Coins* wallet = self.Get();
        if (!wallet) wallet = Instance();
        if (wallet) wallet->AddCoin(kRewardedMoney);
    });
}

}  // namespace game
