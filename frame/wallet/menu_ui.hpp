#pragma once
// The main menu's controller: money and crystal counters, the settings panel,
// a rewarded ad for money, the channel link and the scene buttons. The
// counters follow the wallet through Coins::MenuMoneyRefresh.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class MenuUI final : public engine::Component {
public:
    static constexpr int kRewardedMoney = 250;

    /// The menu created last; null when none is alive.
    static MenuUI* Instance();

    engine::Handle<engine::GameObject> MainMenu;
    engine::Handle<engine::GameObject> SettingsPanel;
    std::vector<engine::Handle<engine::TextGraphic>> MoneyText;
    /// May be unset.
    engine::Handle<engine::TextGraphic> CrystalText;
    /// The game's channel; opened only when it is an http(s) address.
    std::string url_tg;
    /// Set when a rewarded ad was requested.
    bool rewardShow = false;

    /// Every money text shows "coins", the crystal text "cryst" (0 when absent).
    void UpdateMoney();
    /// Adds straight to the stored "coins" and refreshes the texts.
    void AddMoney(int delta);
    /// A rewarded ad whose completion adds kRewardedMoney.
    void RewardAddMoney();
    void CloseAllPanel();
    void OpenSettingsPanel();
    /// Loads the scene with that build index as the only scene.
    void Loading(int scene);
    void TelegramGroup();
    void DataIsLoad();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<MenuUI>& t) {
        t.Field("MainMenu", &MenuUI::MainMenu);
        t.Field("SettingsPanel", &MenuUI::SettingsPanel);
        t.Field("MoneyText", &MenuUI::MoneyText);
        t.Field("CrystalText", &MenuUI::CrystalText);
        t.Field("url_tg", &MenuUI::url_tg);
    }
};

}  // namespace game
