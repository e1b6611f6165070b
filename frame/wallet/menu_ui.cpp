/*
 * Shows the stored money and crystals in the main menu and adds money for rewarded ads. Each
 * refresh goes through UpdateMoney, which reads the preference store afresh, so the wallet's
 * refresh event, a finished data load and AddMoney all end in the same texts. The event
 * subscriptions last only while the component is enabled, and Start sets the panels before it
 * first fills the counters.
 */
#include "frame/wallet/menu_ui.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/url_opener.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/prefs_sync.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/wallet/coins.hpp"
#include "monetization/ads/adwell_ads.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<MenuUI>> gInstance;

void SetCount(engine::TextGraphic* text, int value) {
    if (text) text->SetText(std::to_string(value));
}
}  // namespace

MenuUI* MenuUI::Instance() { return gInstance->Get(); }

void MenuUI::Awake() { *gInstance = this; }

void MenuUI::OnEnable() {
    Coins::MenuMoneyRefresh().Add(this, &MenuUI::UpdateMoney);
    PrefsSync::OnDataLoaded().Add(this, &MenuUI::DataIsLoad);
}

// Mirrors OnEnable: each listener added there is removed here, so the static events do not go on
// calling a disabled menu.
void MenuUI::OnDisable() {
    Coins::MenuMoneyRefresh().Remove(this, &MenuUI::UpdateMoney);
    PrefsSync::OnDataLoaded().Remove(this, &MenuUI::DataIsLoad);
}

void MenuUI::Start() {
    CloseAllPanel();
    UpdateMoney();
}

void MenuUI::UpdateMoney() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    const int coins = prefs.GetInt("coins", 0);
    for (const auto& text : MoneyText) SetCount(text.Get(), coins);
    SetCount(CrystalText.Get(), prefs.GetInt("cryst", 0));
}

void MenuUI::AddMoney(int delta) {
    engine::PrefStore& prefs = GetWorld().Prefs();
    // Summed in 64 bits so that the clamp sees the true total: 2147483600 stored plus 250 gives
    // 2147483850, which is written as 2147483647.
    const long long sum = static_cast<long long>(prefs.GetInt("coins", 0)) + delta;
    // Kept in the int range: a stored total must never wrap to a negative balance.
    const long long clamped = std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    prefs.SetInt("coins", static_cast<int>(clamped));
    UpdateMoney();
}

void MenuUI::RewardAddMoney() {
    rewardShow = true;
    AdwellAds* ads = AdwellAds::Instance();
    if (!ads) {
        engine::LogWarning("MenuUI: no ad facade, the rewarded money ad is not shown");
        return;
    }
    // The ad may end after the menu is destroyed, so the callback holds a handle, which then
    // yields null, and not a raw this pointer.
    const engine::Handle<MenuUI> self(this);
    ads->ShowRewarded([self] {
        if (MenuUI* menu = self.Get()) {
            menu->AddMoney(kRewardedMoney);
            return;
        }
        // The menu is gone (the player left it while the ad ran): the money is still earned.
        SaveLoad::SetInt("coins", SaveLoad::GetInt("coins", 0) + kRewardedMoney);
    });
}

void MenuUI::CloseAllPanel() {
    if (engine::GameObject* menu = MainMenu.Get()) menu->SetActive(true);
    if (engine::GameObject* settings = SettingsPanel.Get()) settings->SetActive(false);
}

void MenuUI::OpenSettingsPanel() {
    if (engine::GameObject* menu = MainMenu.Get()) menu->SetActive(false);
    if (engine::GameObject* settings = SettingsPanel.Get()) settings->SetActive(true);
}

void MenuUI::Loading(int scene) { GetWorld().LoadScene(scene, engine::LoadSceneMode::Single); }

void MenuUI::TelegramGroup() { engine::UrlOpener::Of(GetWorld()).OpenURL(url_tg); }

void MenuUI::DataIsLoad() { UpdateMoney(); }

}  // namespace game
