/*
 * Switches the interface panels by turning scene objects on and off, and keeps the action icon and
 * the money counter current. Methods bound to buttons show and hide fixed sets of panels, while
 * Update polls the hand to choose the icon and then reads the desktop keys. Object references go
 * through Show, so one left empty is skipped. The phone is handled apart, as a canvas group that
 * is made transparent and untouchable. The saved kOpenPanelKey value goes to 1 when the settings
 * open and back to 0 in WaitClick.
 */
#include "frame/wallet/ui_manager.hpp"

#include <string>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/routine/task.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/bases/developer_settings.hpp"
#include "frame/wallet/coins.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<UIManager>> gInstance;
engine::ResettableStatic<std::function<UIManager::HandState()>> gHandQuery;

void Show(const engine::Handle<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* go = object.Get()) go->SetActive(visible);
}
}  // namespace

// Replaces any earlier query. An empty function counts as unset, so Update then sees NoHand.
void UIManager::SetHandQuery(std::function<HandState()> query) { *gHandQuery = std::move(query); }

UIManager* UIManager::Instance() { return gInstance->Get(); }

// Lists the scene references and sprite names; the bool state flags are left out and start from
// their initialisers.
void UIManager::Describe(engine::TypeBuilder<UIManager>& t) {
    t.Field("HotInventory", &UIManager::HotInventory);
    t.Field("Controllpanel", &UIManager::Controllpanel);
    t.Field("StatsPanel", &UIManager::StatsPanel);
    t.Field("MinimapPanel", &UIManager::MinimapPanel);
    t.Field("MainPanels", &UIManager::MainPanels);
    t.Field("PausePanel", &UIManager::PausePanel);
    t.Field("SettingsPanel", &UIManager::SettingsPanel);
    t.Field("InventoryPanel", &UIManager::InventoryPanel);
    t.Field("DeadPanel", &UIManager::DeadPanel);
    t.Field("PlayerControllCanvas", &UIManager::PlayerControllCanvas);
    t.Field("NPCControllPanel", &UIManager::NPCControllPanel);
    t.Field("NPCButtons", &UIManager::NPCButtons);
    t.Field("SelectWeaponPanel", &UIManager::SelectWeaponPanel);
    t.Field("CraftIngfo", &UIManager::CraftIngfo);
    t.Field("QuestButton", &UIManager::QuestButton);
    t.Field("IphonePanel", &UIManager::IphonePanel);
    t.Field("ObgPanels", &UIManager::ObgPanels);
    t.Field("DropButton", &UIManager::DropButton);
    t.Field("icon", &UIManager::icon);
    t.Field("FireSprite", &UIManager::FireSprite);
    t.Field("TakeSprite", &UIManager::TakeSprite);
    t.Field("SpawnSprite", &UIManager::SpawnSprite);
    t.Field("TextKeyCode", &UIManager::TextKeyCode);
    t.Field("MouseKeyCode", &UIManager::MouseKeyCode);
    t.Field("MouseKeyCode_R", &UIManager::MouseKeyCode_R);
    t.Field("animatorQuest", &UIManager::animatorQuest);
    t.Field("joystick", &UIManager::joystick);
    t.Field("MoneyConuter", &UIManager::MoneyConuter);
}

void UIManager::Awake() { *gInstance = this; }

// Listens only while enabled; OnDisable has to name the same object and method to undo this.
void UIManager::OnEnable() { Coins::MenuMoneyRefresh().Add(this, &UIManager::UpdateMoney); }

void UIManager::OnDisable() { Coins::MenuMoneyRefresh().Remove(this, &UIManager::UpdateMoney); }

// Overwrites ismenu and isMobile, so values given to them before Start do not last.
void UIManager::Start() {
    ismenu = true;
    isMobile = true;
    UpdateMoney();
}

// Without a hand the frame ends early, so the keys are dead too. Empty selects the take icon and
// WeaponOrCanister the fire icon; Other keeps whatever icon was set last, for example by
// ChengedIcon.
void UIManager::Update() {
    const std::function<HandState()>& query = *gHandQuery;
    const HandState hand = query ? query() : HandState::NoHand;
    if (hand == HandState::NoHand) return;
    if (hand == HandState::Empty) ChengedIconSelect();
    else if (hand == HandState::WeaponOrCanister) CloseAllAddedPanel();
    // While isbotControll is set the icon still follows the hand, but the keys and the drop button
    // are left alone.
    if (isbotControll) return;

    engine::World& world = GetWorld();
    const engine::InputSystem& input = world.Input();
    if (input.GetKeyDown(engine::Key::Tab)) Pause();
    // Reloading the scene and the quest panel's test key are debug aids.
    if (input.GetKeyDown(engine::Key::R) && DeveloperSettings::IsDeveloperMode(world)) Restart();
    if (input.GetKeyDown(engine::Key::T) && DeveloperSettings::IsDeveloperMode(world)) OpenQuestPanel();

    // Only Empty disables the button here, since NoHand has already returned; Other leaves it
    // clickable.
    if (engine::GameObject* drop = DropButton.Get())
        if (auto* button = drop->GetComponent<engine::Selectable>()) button->SetInteractable(hand != HandState::Empty);
}

// Reads the saved balance, not a Coins object, so it needs none in the scene; a missing key shows
// 0.
void UIManager::UpdateMoney() {
    if (engine::TextGraphic* counter = MoneyConuter.Get())
        counter->SetText(std::to_string(GetWorld().Prefs().GetInt(kMoneyKey, 0)));
}

// Forces all five panels to one state, whatever each was before. Opening the phone clears the
// screen with it and closing the phone restores it.
void UIManager::OnOffControllStatsPanels(bool active) {
    Show(PlayerControllCanvas, active);
    Show(Controllpanel, active);
    Show(StatsPanel, active);
    Show(MainPanels, active);
    Show(MinimapPanel, active);
    engine::LogInfo("OnOffControllStatsPanels = {}", active);
}

// Toggles by the flag, not by the panel's real state: the flag starts false, so the first call
// opens the panel.
void UIManager::OpenInfoPacking() {
    isOpenCraftInfo = !isOpenCraftInfo;
    Show(CraftIngfo, isOpenCraftInfo);
}

void UIManager::OpenDialog() { Show(HotInventory, false); }
void UIManager::CloseDialog() { Show(HotInventory, true); }

void UIManager::Pause() {
    Show(MainPanels, false);
    Show(PausePanel, true);
}

// Serves both the death and the pause panel, as hiding one that is already hidden changes nothing.
// Time returns to normal speed whatever its scale was.
void UIManager::Proceed() {
    Show(DeadPanel, false);
    Show(PausePanel, false);
    Show(MainPanels, true);
    GetWorld().Time().timeScale = 1.f;
}

// The phone's object is not deactivated. Alpha alone would leave an invisible phone that still
// catches clicks, so the other two flags change with it.
void UIManager::SetPhoneVisible(bool visible) {
    if (engine::CanvasGroup* phone = IphonePanel.Get()) {
        phone->alpha = visible ? 1.f : 0.f;
        phone->interactable = visible;
        phone->blocksRaycasts = visible;
    }
}

void UIManager::OpenIphone() {
    SetPhoneVisible(true);
    Show(InventoryPanel, false);
    OnOffControllStatsPanels(false);
}

void UIManager::CloseIphone() {
    SetPhoneVisible(false);
    Show(InventoryPanel, false);
    OnOffControllStatsPanels(true);
}

// Inventory and phone exclude each other: this hides the phone, and OpenIphone hides the
// inventory.
void UIManager::OpenInventory() {
    Show(InventoryPanel, true);
    SetPhoneVisible(false);
}

// The flag written here outlives the panel: ClosePanel does not clear it, StartNumeratorWaitClick
// does.
void UIManager::OpenSettings() {
    GetWorld().Prefs().SetInt(kOpenPanelKey, 1);
    Show(SettingsPanel, true);
    Show(MainPanels, false);
    ismenu = false;
}

// The message is sent by name, so this code needs no knowledge of the stick's component type.
void UIManager::ReleaseJoystick() {
    if (engine::GameObject* stick = joystick.Get()) stick->SendMessage("Release");
}

void UIManager::ClosePanel() {
    Show(SettingsPanel, false);
    Show(InventoryPanel, false);
    SetPhoneVisible(false);
    Show(MainPanels, true);
    ismenu = true;
    ReleaseJoystick();
}

void UIManager::Dead() {
    Show(SettingsPanel, false);
    Show(MainPanels, false);
    ismenu = true;
    ReleaseJoystick();
}

void UIManager::StartNumeratorWaitClick() { StartCoroutine(WaitClick()); }

engine::Routine UIManager::WaitClick() {
    // After this frame's clicks: the click that closed the panel must not also fire a held weapon.
    co_await engine::WaitForEndOfFrame();
    engine::LogInfo("EneCoruntine  WaitClick");
    GetWorld().Prefs().SetInt(kOpenPanelKey, 0);
}

// Each hint object is compared with the same value, so one is shown and the other two are hidden.
// With MouseRight, TextKeyCode and MouseKeyCode go off and MouseKeyCode_R goes on.
void UIManager::SetIcon(const std::string& sprite, Hint hint) {
    if (engine::Image* image = icon.Get()) image->sprite = sprite;
    Show(TextKeyCode, hint == Hint::Key);
    Show(MouseKeyCode, hint == Hint::Mouse);
    Show(MouseKeyCode_R, hint == Hint::MouseRight);
}

void UIManager::ChengedIcon() { SetIcon(SpawnSprite, Hint::Mouse); }
void UIManager::ChengedIconDrop() { SetIcon(SpawnSprite, Hint::MouseRight); }
void UIManager::ChengedIconSelect() { SetIcon(TakeSprite, Hint::Key); }
// Sets the fire icon and the mouse hint and touches no panel. Update calls it on each frame in
// which the hand holds a weapon or canister.
void UIManager::CloseAllAddedPanel() { SetIcon(FireSprite, Hint::Mouse); }

void UIManager::OnSelectWeapon() {
    isOpen = true;
    Show(SelectWeaponPanel, true);
}

void UIManager::ShowBotControls() {
    Show(MainPanels, false);
    Show(PlayerControllCanvas, false);
    Show(NPCButtons, true);
    if (isMobile) Show(NPCControllPanel, true);
}

// Shows one page and hides the rest. With four pages, index 2 shows the third and hides 0, 1 and
// 3, while -1 or 4 is logged and leaves the pages as they were.
void UIManager::SelectPanels(int index) {
    if (index < 0 || index >= static_cast<int>(ObgPanels.size())) {
        engine::LogError("UIManager: there is no tab page {} ({} pages)", index, ObgPanels.size());
        return;
    }
    for (int i = 0; i < static_cast<int>(ObgPanels.size()); ++i) Show(ObgPanels[i], i == index);
}

// Toggles by isOpenQuest. The flag and QuestButton change even without an animator, so the two
// stay in step: the button is hidden while the panel counts as open.
void UIManager::OpenQuestPanel() {
    engine::Animator* animator = animatorQuest.Get();
    if (isOpenQuest) {
        if (animator) animator->Play("Close");
        Show(QuestButton, true);
        isOpenQuest = false;
    } else {
        if (animator) animator->Play("Open");
        Show(QuestButton, false);
        isOpenQuest = true;
    }
}

void UIManager::SceneLoading(int scene) { GetWorld().LoadScene(scene, engine::LoadSceneMode::Single); }
void UIManager::MapLoading(int scene) { GetWorld().LoadScene(scene, engine::LoadSceneMode::Single); }

// Loads the active scene again by its build index; Single mode replaces the loaded scenes instead
// of adding to them.
void UIManager::Restart() {
    engine::World& world = GetWorld();
    world.LoadScene(world.GetActiveScene().BuildIndex(), engine::LoadSceneMode::Single);
}

}  // namespace game
