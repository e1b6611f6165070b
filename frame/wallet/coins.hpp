#pragma once
// The player's wallet of money and crystals. Every purchase pays through Pay
// and every reward earns through AddCoin. A scene singleton (the wallet
// created last is Instance); the open world and the repair scene each carry
// one on the same preference keys, so both re-read the stored money before
// they change it and never overwrite each other's spending.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"

namespace game {

class Coins final : public engine::Component {
public:
    static constexpr std::string_view kFirstLaunchKey = "first_launch_v1";
    static constexpr int kRewardedMoney = 250;

    /// The wallet in use; null when none is alive.
    static Coins* Instance();
    /// Raised where the main menu's money texts must be refreshed (the menu reads the stored values).
    static engine::Event<>& MenuMoneyRefresh();

    /// Money given on the very first start.
    int initCoin = 0;
    /// The main menu reads "coins" and "cryst".
    std::string coinNameSave = "coins";
    std::string crystNameSave = "cryst";
    /// Shown when a payment fails; may be unset.
    engine::Handle<engine::GameObject> ShopPanel;
    /// This wallet belongs to the open world: it takes over again whenever an additive scene closes.
    bool isGarage = false;
    /// Set when a rewarded ad for money was requested.
    bool rewardShow = false;

    /// Raised with the new money total.
    engine::Event<int> CoinCheck;
    /// Raised with the new crystal total.
    engine::Event<int> CrystCheck;

    /// Reloads both amounts from the store (the first start sets and writes initCoin).
    void LoadData();
    /// Pays when the stored money covers `cost` (>= 0); else shows ShopPanel and returns false.
    bool Pay(int cost);
    /// Adds to the stored money; a negative amount is ignored. Saturates at the int range.
    void AddCoin(int amount);
    /// Writes the money (only) to the store, without saving the store to disk.
    void SaveData();
    /// Asks for a rewarded ad whose completion adds kRewardedMoney.
    void RewardAddMoney();

    /// The stored money (re-read, so a second wallet's changes are seen).
    int Coin();
    int Cryst() const { return _cryst; }
    /// Raises CrystCheck; not written to the store.
    void SetCryst(int value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<Coins>& t) {
        t.Field("initCoin", &Coins::initCoin);
        t.Field("coinNameSave", &Coins::coinNameSave);
        t.Field("crystNameSave", &Coins::crystNameSave);
        t.Field("ShopPanel", &Coins::ShopPanel);
        t.Field("isGarage", &Coins::isGarage);
    }

private:
    /// The stored money into memory without raising anything; a wallet never
    /// started before runs the full first-start load instead.
    void ReloadMoney();
    void OnAdditiveSceneClosed(AdaptiveSceneController::SceneResult result);

    int _coin = 0;
    int _cryst = 0;
    engine::Subscription _sceneClosed;
};

}  // namespace game
