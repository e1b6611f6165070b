#pragma once
// The hub of the in-game interface: which gameplay panels are visible, the
// icon of the context action button, the pause, phone, inventory, settings
// and quest panels, the money counter and a few desktop keys. Most operations
// are bound to interface buttons in the scenes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class UIManager final : public engine::Component {
public:
    static constexpr std::string_view kOpenPanelKey = "OpenPanel";
    /// The wallet every payment goes through (see Coins::coinNameSave).
    static constexpr std::string_view kMoneyKey = "coins";

    /// What the player's hand holds, as the per-frame icon logic needs it.
    enum class HandState { NoHand, Empty, WeaponOrCanister, Other };
    /// The player's hand answers this; unset means there is no hand (the frame logic then
    /// does nothing). Reset between tests.
    static void SetHandQuery(std::function<HandState()> query);

    /// The hub created last (not cleared when destroyed: it reads null once gone).
    static UIManager* Instance();

    engine::Handle<engine::GameObject> HotInventory, Controllpanel, StatsPanel, MinimapPanel, MainPanels, PausePanel,
        SettingsPanel, InventoryPanel, DeadPanel, PlayerControllCanvas, NPCControllPanel, NPCButtons, SelectWeaponPanel,
        CraftIngfo, QuestButton;
    engine::Handle<engine::CanvasGroup> IphonePanel;
    std::vector<engine::Handle<engine::GameObject>> ObgPanels;
    /// An object with a Selectable (the hand's drop button).
    engine::Handle<engine::GameObject> DropButton;
    engine::Handle<engine::Image> icon;
    /// Sprite names for use, take and place.
    std::string FireSprite, TakeSprite, SpawnSprite;
    engine::Handle<engine::GameObject> TextKeyCode, MouseKeyCode, MouseKeyCode_R;
    engine::Handle<engine::Animator> animatorQuest;
    /// The on-screen movement stick's object; it is sent "Release" when a panel closes.
    engine::Handle<engine::GameObject> joystick;
    engine::Handle<engine::TextGraphic> MoneyConuter;

    bool ismenu = true;
    bool isMobile = true;
    bool isOpen = false;
    bool isOpenCraftInfo = false;
    bool isOpenQuest = false;
    bool isbotControll = false;

    void UpdateMoney();
    void OnOffControllStatsPanels(bool active);
    void OpenInfoPacking();
    void OpenDialog();
    void CloseDialog();
    void Pause();
    void Proceed();
    void RewardProceed() {}
    void OpenIphone();
    void CloseIphone();
    void OpenInventory();
    void OpenSettings();
    void ClosePanel();
    void Dead();
    void StartNumeratorWaitClick();
    void ChengedIcon();
    void ChengedIconDrop();
    void ChengedIconSelect();
    void CloseAllAddedPanel();
    void OnSelectWeapon();
    void ShowBotControls();
    void SelectPanels(int index);
    void OpenQuestPanel();
    void SceneLoading(int scene);
    void MapLoading(int scene);
    void Restart();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<UIManager>& t);

private:
    enum class Hint { Key, Mouse, MouseRight };
    void SetIcon(const std::string& sprite, Hint hint);
    void SetPhoneVisible(bool visible);
    void ReleaseJoystick();
    engine::Routine WaitClick();
};

}  // namespace game
