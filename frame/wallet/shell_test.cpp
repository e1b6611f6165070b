// The menu and gameplay interface shell: counters that follow the wallet,
// panels, debug keys, the slide panel, the pager, the experience bar and the
// tuning shop zone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/message_registry.hpp"
#include "engine/core/url_opener.hpp"
#include "engine/core/world.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/testing/ui_test_fixture.hpp"
#include "frame/interface/experience_manager.hpp"
#include "frame/interface/horizontal_pager.hpp"
#include "frame/wallet/menu_ui.hpp"
#include "frame/interface/slide_panel_toggle.hpp"
#include "frame/wallet/tuning_shop_trigger.hpp"
#include "frame/wallet/ui_manager.hpp"
#include "frame/wallet/coins.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "monetization/ads/adwell_ads.hpp"
#include "monetization/ads/scripted_ad_provider.hpp"

namespace game {
namespace {

using engine::testing::UiTest;

// Shared helpers for building the shell's objects in the test world. Handles that a scene would
// fill are wired by hand in the tests, usually before the first frame, so that start-up code finds
// them.
class ShellTest : public UiTest {
protected:
    engine::GameObject* Object(const std::string& name) { return world.CreateObject(name); }
    engine::Text* Label(const std::string& name) { return Object(name)->AddComponent<engine::Text>(); }
    // The amount is set after AddComponent has returned, so it must be in place before the first
    // Frame, when a wallet on its first start takes it over.
    Coins* Wallet(int initCoin = 1000) {
        auto* coins = Object("Wallet")->AddComponent<Coins>();
        coins->initCoin = initCoin;
        return coins;
    }
};

// One wallet drives both displays: the menu's texts and the hub's counter go from 1000 to 1250
// after the reward and to 250 after the payment. No frame is run between the steps, so the refresh
// has to happen within the wallet's own calls.
TEST_F(ShellTest, MenuAndGameplayCountersFollowTheWallet) {
    Coins* wallet = Wallet(1000);
    auto* menu = Object("Menu")->AddComponent<MenuUI>();
    engine::Text* money = Label("Money");
    engine::Text* moneyToo = Label("Money 2");
    engine::Text* crystals = Label("Crystals");
    menu->MoneyText = {money, moneyToo};
    menu->CrystalText = crystals;
    auto* hub = Object("Hub")->AddComponent<UIManager>();
    engine::Text* counter = Label("Counter");
    hub->MoneyConuter = counter;
    // The labels must be wired before this frame, because the menu fills them in its Start.
    Frame();
    EXPECT_EQ(money->GetText(), "1000");
    EXPECT_EQ(moneyToo->GetText(), "1000");
    EXPECT_EQ(crystals->GetText(), "0");
    EXPECT_EQ(counter->GetText(), "1000");

    wallet->AddCoin(250);
    EXPECT_EQ(money->GetText(), "1250");
    EXPECT_EQ(counter->GetText(), "1250") << "the in-game counter shows the wallet every payment goes into";
    // An assertion that stops the test, since the balances below mean nothing if the payment was
    // refused.
    ASSERT_TRUE(wallet->Pay(1000));
    EXPECT_EQ(money->GetText(), "250");
    EXPECT_EQ(counter->GetText(), "250");

    // Another preference key gets an amount of its own; the explicit refresh must still show the
    // wallet's 250 and not turn the counter into 77.
    world.Prefs().SetInt("PlayerMoney", 77);
    hub->UpdateMoney();
    EXPECT_EQ(counter->GetText(), "250") << "not the second money store";
}

// The same request is made twice with a scripted outcome: a skipped ad leaves the stored 100, a
// watched one raises it to 350. No wallet exists here, so the menu itself has to write the store
// and refresh its text.
TEST_F(ShellTest, MenuRewardedAdAddsMoneyOnlyWhenWatched) {
    // Registered before the ad component exists, so that whenever it asks for a provider it gets
    // the scripted one, which the cast below confirms.
    AdProviders::SetFactory([] { return std::make_unique<ScriptedAdProvider>(); });
    auto* ads = Object("Ads")->AddComponent<AdwellAds>();
    auto* menu = Object("Menu")->AddComponent<MenuUI>();
    engine::Text* money = Label("Money");
    menu->MoneyText = {money};
    world.Prefs().SetInt("coins", 100);
    Frame();
    auto* provider = dynamic_cast<ScriptedAdProvider*>(ads->Manager());
    ASSERT_NE(provider, nullptr);

    provider->Script(ScriptedAdProvider::Outcome::Skipped);
    menu->RewardAddMoney();
    // The flag records the request and not the outcome: it is set although this ad was skipped.
    EXPECT_TRUE(menu->rewardShow);
    EXPECT_EQ(world.Prefs().GetInt("coins"), 100);
    provider->Script(ScriptedAdProvider::Outcome::Watched);
    menu->RewardAddMoney();
    EXPECT_EQ(world.Prefs().GetInt("coins"), 100 + MenuUI::kRewardedMoney);
    EXPECT_EQ(money->GetText(), "350");
}

// Covers the menu's two panels, of which one is shown at a time, and the channel link, whose
// address passes through the engine's opener before a backend sees it.
TEST_F(ShellTest, MenuPanelsAndTheChannelLink) {
    // Takes the place of the real link opening: it notes the address and reports success. The list
    // belongs to the test, because the opener takes ownership of the backend, and it must outlive
    // each Open call.
    struct Recorder final : engine::IUrlBackend {
        std::vector<std::string>* seen;
        explicit Recorder(std::vector<std::string>* s) : seen(s) {}
        bool Open(const std::string& url) override {
            seen->push_back(url);
            return true;
        }
    };
    std::vector<std::string> opened;
    engine::UrlOpener::Of(world).SetBackend(std::make_unique<Recorder>(&opened));
    auto* menu = Object("Menu")->AddComponent<MenuUI>();
    engine::GameObject* main = Object("Main");
    engine::GameObject* settings = Object("Settings");
    menu->MainMenu = main;
    menu->SettingsPanel = settings;
    Frame();
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_FALSE(settings->ActiveSelf()) << "the menu starts on its main panel";
    menu->OpenSettingsPanel();
    EXPECT_FALSE(main->ActiveSelf());
    EXPECT_TRUE(settings->ActiveSelf());

    menu->url_tg = "https://t.me/garage_channel";
    menu->TelegramGroup();
    menu->url_tg = "file:///home/player/.ssh/id_rsa";
    // Capturing starts after the first link was opened, so the refusal found below can only come
    // from the second.
    engine::LogCapture cap;
    menu->TelegramGroup();
    // A single entry proves both halves: the https address reached the backend, and the file
    // address was stopped before it.
    EXPECT_EQ(opened, std::vector<std::string>{"https://t.me/garage_channel"});
    EXPECT_TRUE(cap.ContainsError("Open URL refused"));
}

// Stands in for the on-screen stick: counts the releases the hub sends.
struct StickProbe final : engine::Component {
    int releases = 0;
    void Release() { ++releases; }
};

// Opens two panels and closes them with one call: ClosePanel must hide both, the settings by their
// active flag and the phone by its canvas group, and bring the main panels back.
TEST_F(ShellTest, ClosingAPanelShowsTheGameplayPanelsAndReleasesTheStick) {
    // Makes the probe answer the message named "Release"; without this a send by name would find
    // no receiver on the stick's object.
    engine::MessageRegistry::Register<StickProbe>("Release", &StickProbe::Release);
    auto* hub = Object("Hub")->AddComponent<UIManager>();
    engine::GameObject* mainPanels = Object("Main Panels");
    engine::GameObject* settings = Object("Settings");
    auto* phone = Object("Phone")->AddComponent<engine::CanvasGroup>();
    auto* stick = Object("Stick")->AddComponent<StickProbe>();
    hub->MainPanels = mainPanels;
    hub->SettingsPanel = settings;
    hub->IphonePanel = phone;
    hub->joystick = &stick->GetGameObject();
    Frame();

    hub->OpenSettings();
    EXPECT_EQ(world.Prefs().GetInt(UIManager::kOpenPanelKey), 1) << "held items ignore fire input now";
    EXPECT_FALSE(hub->ismenu);
    EXPECT_FALSE(mainPanels->ActiveSelf());
    hub->OpenIphone();
    // The phone is shown through its CanvasGroup and not by activation, so being visible and
    // taking touches are separate settings and are checked separately.
    EXPECT_EQ(phone->alpha, 1.f);
    EXPECT_TRUE(phone->blocksRaycasts);

    hub->ClosePanel();
    EXPECT_TRUE(mainPanels->ActiveSelf());
    EXPECT_FALSE(settings->ActiveSelf());
    EXPECT_EQ(phone->alpha, 0.f);
    EXPECT_FALSE(phone->interactable);
    EXPECT_TRUE(hub->ismenu);
    // Counted from the start of the test, so opening two panels and closing them must add up to
    // one release.
    EXPECT_EQ(stick->releases, 1);

    // The flag set by OpenSettings is still 1 after ClosePanel and after this call; it drops to 0
    // only once a frame has run.
    hub->StartNumeratorWaitClick();
    EXPECT_EQ(world.Prefs().GetInt(UIManager::kOpenPanelKey), 1) << "not before the end of the frame";
    Frame();
    EXPECT_EQ(world.Prefs().GetInt(UIManager::kOpenPanelKey), 0);
}

// Two keys by two modes: R reloads the scene and T toggles the quest button, while in player mode
// neither has an effect. Each row runs in a world of its own, so a setting or a held key does not
// carry over into the next.
TEST_F(ShellTest, ReloadAndQuestKeysWorkOnlyInDeveloperMode) {
    // The mode and key of one run, followed by the two effects expected of it.
    struct Case {
        bool developer;
        engine::Key key;
        bool reloads;
        bool questToggles;
    };
    const Case cases[] = {
        {false, engine::Key::R, false, false},
        {false, engine::Key::T, false, false},
        {true, engine::Key::R, true, false},
        {true, engine::Key::T, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.developer ? "developer " : "player ") + (c.key == engine::Key::R ? "R" : "T"));
        engine::testing::HeadlessWorld run;
        engine::World& w = run.GetWorld();
        // The mode comes from this settings file, so it is supplied before the scene loads and the
        // hub is created.
        run.AddFile("resources/DeveloperSettings.json",
                    std::string(R"({"DeveloperMode": )") + (c.developer ? "true" : "false") + "}");
        run.AddScene("Garage", R"({"objects":[{"id":1,"name":"Garage Root"}]})");
        ASSERT_TRUE(w.LoadScene(0));
        w.RunFrames(1);
        // A hub without a hand ignores its keys, so an empty hand is supplied; otherwise the
        // developer rows would fail as well.
        UIManager::SetHandQuery([] { return UIManager::HandState::Empty; });
        auto* hub = w.CreateObject("Hub")->AddComponent<UIManager>();
        engine::GameObject* questButton = w.CreateObject("Quest Button");
        hub->QuestButton = questButton;
        // A handle and not a pointer: a reload destroys the first root, and the handle shows that
        // by yielding null.
        const engine::Handle<engine::GameObject> root(w.Find("Garage Root"));
        w.RunFrames(1);
        engine::ScriptedInput keys(w.Input());
        keys.Press(c.key);
        // More than one frame, so that a load requested by the key press has time to take effect
        // before the checks.
        w.RunFrames(2);
        EXPECT_EQ(root.Get() == nullptr, c.reloads) << "a reload makes the scene's objects anew";
        // Holds in every row: after a reload this is the new root of the same name, otherwise
        // still the first one.
        EXPECT_NE(w.Find("Garage Root"), nullptr);
        // A reload can take the quest button with it, so its raw pointer is read only in rows that
        // do not reload. The button starts active, hence a toggle shows as inactive.
        if (!c.reloads) {
            EXPECT_EQ(!questButton->ActiveSelf(), c.questToggles);
        }
    }
}

// Tab opens the pause panel only when there is a hand and no bot is being steered. Each condition
// is broken in turn before the last press, which must succeed and so proves that the earlier
// presses did not fail for want of wiring.
TEST_F(ShellTest, TabPausesAndNothingRunsWithoutAHandOrWhileSteeringABot) {
    auto* hub = Object("Hub")->AddComponent<UIManager>();
    engine::GameObject* pause = Object("Pause");
    pause->SetActive(false);
    hub->PausePanel = pause;
    auto* drop = Object("Drop")->AddComponent<engine::Button>();
    hub->DropButton = &drop->GetGameObject();
    engine::ScriptedInput keys(world.Input());

    // One full key stroke with a frame run while the key is down; the release lets the next call
    // count as a new press.
    auto tab = [&] {
        keys.Press(engine::Key::Tab);
        Frame();
        keys.Release(engine::Key::Tab);
    };
    tab();
    EXPECT_FALSE(pause->ActiveSelf()) << "no hand: the hub does nothing";

    UIManager::HandState hand = UIManager::HandState::Other;
    // The query reads the local variable by reference, so assigning to hand later changes what the
    // hub sees in its next frame.
    UIManager::SetHandQuery([&hand] { return hand; });
    hub->isbotControll = true;
    Frame();
    tab();
    EXPECT_FALSE(pause->ActiveSelf()) << "keys are the bot's while steering it";

    hub->isbotControll = false;
    // Lets the hub run once with the bot flag cleared before the key goes down.
    Frame();
    tab();
    EXPECT_TRUE(pause->ActiveSelf());
    EXPECT_TRUE(drop->Interactable()) << "the hand holds something";
    hand = UIManager::HandState::Empty;
    Frame();
    EXPECT_FALSE(drop->Interactable());
}

// The hand's state picks both icon and hint: empty gives the take icon and the key hint, a weapon
// or canister gives fire and the mouse hint, and any other object gives the right mouse hint but
// leaves the icon alone.
TEST_F(ShellTest, ActionIconAndHintFollowTheHand) {
    auto* hub = Object("Hub")->AddComponent<UIManager>();
    auto* icon = Object("Icon")->AddComponent<engine::Image>();
    engine::GameObject* key = Object("Key Hint");
    engine::GameObject* mouse = Object("Mouse Hint");
    engine::GameObject* mouseRight = Object("Right Mouse Hint");
    hub->icon = icon;
    hub->TextKeyCode = key;
    hub->MouseKeyCode = mouse;
    hub->MouseKeyCode_R = mouseRight;
    hub->FireSprite = "fire";
    hub->TakeSprite = "take";
    hub->SpawnSprite = "spawn";
    UIManager::HandState hand = UIManager::HandState::Empty;
    UIManager::SetHandQuery([&hand] { return hand; });
    Frame();
    EXPECT_EQ(icon->sprite, "take");
    EXPECT_TRUE(key->ActiveSelf());
    EXPECT_FALSE(mouse->ActiveSelf());

    hand = UIManager::HandState::Other;
    // Sets the spawn icon explicitly; the frame that follows, with the hand in the Other state,
    // must not replace it.
    hub->ChengedIconDrop();
    Frame();
    EXPECT_EQ(icon->sprite, "spawn") << "another held object keeps the icon set last";
    EXPECT_TRUE(mouseRight->ActiveSelf());
    EXPECT_FALSE(key->ActiveSelf());

    // A weapon has an icon of its own, so it must override the spawn icon set above.
    hand = UIManager::HandState::WeaponOrCanister;
    Frame();
    EXPECT_EQ(icon->sprite, "fire");
    EXPECT_TRUE(mouse->ActiveSelf());
    EXPECT_FALSE(mouseRight->ActiveSelf());
}

// With three pages the valid indexes are 0 to 2, so 3 is the first bad one: it is logged and page
// 1 stays shown. No frame is run, so the switch must happen within the call.
TEST_F(ShellTest, TabPagesShowOneAtATimeAndABadIndexIsLogged) {
    auto* hub = Object("Hub")->AddComponent<UIManager>();
    std::vector<engine::GameObject*> pages = {Object("A"), Object("B"), Object("C")};
    for (auto* p : pages) hub->ObgPanels.emplace_back(p);
    hub->SelectPanels(1);
    EXPECT_FALSE(pages[0]->ActiveSelf());
    EXPECT_TRUE(pages[1]->ActiveSelf());
    EXPECT_FALSE(pages[2]->ActiveSelf());
    engine::LogCapture cap;
    hub->SelectPanels(3);
    EXPECT_TRUE(cap.ContainsError("no tab page 3"));
    EXPECT_TRUE(pages[1]->ActiveSelf());
}

// Adds a wired slide panel, pointers to its parts, and a list of the opened and closed events in
// the order they are raised.
class SlidePanelTest : public ShellTest {
protected:
    SlidePanelToggle* MakeSlide(bool startClosed, glm::vec2 placed = {100.f, 0.f}) {
        engine::RectTransform* panel = Rect("Panel", placed, {300, 200});
        auto* button = Box("Toggle", {0, -200}, {60, 60})->GetGameObject().AddComponent<engine::Button>();
        auto* icon = Box("Icon", {0, -200}, {40, 40});
        engine::GameObject* host = world.CreateObject("Slide");
        // The host stays inactive while the fields are filled, so the component's start-up runs at
        // SetActive(true) with everything set. On an active host it would start without a panel
        // and switch itself off.
        host->SetActive(false);
        auto* slide = host->AddComponent<SlidePanelToggle>();
        slide->panel = panel;
        slide->toggleButton = button;
        slide->toggleIcon = icon;
        slide->openIcon = "arrow_open";
        slide->closeIcon = "arrow_close";
        slide->startClosed = startClosed;
        // The listeners are attached before activation too, so an event raised during start-up
        // would also land in the list.
        slide->onOpened.AddListener([this] { events.push_back("opened"); });
        slide->onClosed.AddListener([this] { events.push_back("closed"); });
        host->SetActive(true);
        _panel = panel;
        _icon = icon;
        _button = button;
        return slide;
    }
    engine::RectTransform* _panel = nullptr;
    engine::Image* _icon = nullptr;
    engine::Button* _button = nullptr;
    std::vector<std::string> events;
};

// The placed x of 100 is the open position, and the closed one lies 400 to its left: 100 - 400 =
// -300. The distance is not set here, so the component's default applies.
TEST_F(SlidePanelTest, AClosedStartSitsDistanceToTheLeftOfWhereTheSceneIsPlaced) {
    SlidePanelToggle* slide = MakeSlide(true);
    // Already true with no frame run: a closed start puts the panel there at once and does not
    // slide.
    EXPECT_EQ(_panel->AnchoredPosition(), glm::vec2(-300.f, 0.f));
    EXPECT_FALSE(slide->IsOpen());
    EXPECT_EQ(_icon->sprite, "arrow_open");
    EXPECT_EQ(slide->OpenPosition(), glm::vec2(100.f, 0.f));
}

// Follows one closing slide from x = 100 to x = -300 while game time stands still: partway after 5
// frames, finished within 20 more.
TEST_F(SlidePanelTest, SlidesInRealTimeIgnoresTogglesWhileMovingAndEndsExactly) {
    SlidePanelToggle* slide = MakeSlide(false);
    world.Time().timeScale = 0.f;  // paused: the panel still slides
    _button->onClick.Invoke();
    EXPECT_TRUE(slide->IsAnimating());
    EXPECT_FALSE(_button->Interactable());
    world.RunFrames(5);
    // Only the range is checked, so the test does not depend on the slide's curve.
    const glm::vec2 midway = _panel->AnchoredPosition();
    EXPECT_LT(midway.x, 100.f);
    EXPECT_GT(midway.x, -300.f);
    // Called directly, since the disabled button would stop a click. Both calls must be dropped
    // and not queued, or the panel would end up open.
    slide->Toggle();
    slide->Open();
    world.RunFrames(20);
    // Compared without a tolerance: the slide must finish on the target itself and not on an
    // interpolated value close to it.
    EXPECT_EQ(_panel->AnchoredPosition(), glm::vec2(-300.f, 0.f)) << "exactly at the end";
    EXPECT_FALSE(slide->IsOpen());
    EXPECT_EQ(events, std::vector<std::string>{"closed"}) << "the toggles during the slide were ignored";
    EXPECT_TRUE(_button->Interactable());
    EXPECT_EQ(_icon->sprite, "arrow_open");
    slide->Close();
    world.RunFrames(2);
    EXPECT_EQ(events.size(), 1u) << "closing a closed panel does nothing";
    world.Time().timeScale = 1.f;
}

// The panel's present place is assigned to its current state. It is closed here, so (-500, 10)
// becomes the closed position, and the open one lies 400 to the right at x = -100 with y kept.
TEST_F(SlidePanelTest, RecomputeTakesThePresentPlaceAsOpenOrClosed) {
    SlidePanelToggle* slide = MakeSlide(true);
    _panel->SetAnchoredPosition({-500.f, 10.f});
    slide->RecomputePositions();
    EXPECT_EQ(slide->ClosedPosition(), glm::vec2(-500.f, 10.f));
    EXPECT_EQ(slide->OpenPosition(), glm::vec2(-100.f, 10.f));
}

TEST_F(SlidePanelTest, WithoutAPanelItSwitchesItselfOff) {
    // Capturing begins before AddComponent, because on an active object the error is logged during
    // that call.
    engine::LogCapture cap;
    auto* slide = world.CreateObject("Slide")->AddComponent<SlidePanelToggle>();
    // The wording, Russian included, has to be kept in step with the component's own message.
    EXPECT_TRUE(cap.ContainsError("[SlidePanelToggle] Не назначен panel."));
    EXPECT_FALSE(slide->Enabled());
}

// The content is 1200 wide in a view of 200, which leaves 1000 of travel. From 0.9, or 900 in,
// Next must stop at 1, and from 0.1 Prev must stop at 0, so neither step runs past its end.
TEST_F(ShellTest, PagerStepsStopAtBothEnds) {
    engine::Image* view = Box("View", {0, 0}, {200, 200});
    view->GetGameObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view->GetGameObject().AddComponent<NoDragScrollRect>();
    engine::RectTransform* content = Rect("Content", {0, 0}, {1200, 0}, &view->GetTransform());
    // Anchors and pivot both lie on the view's left edge, so an anchored x of 0 is the normalized
    // position 0.
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->vertical = false;
    // Clamped and without inertia, so the position read back is the one the pager set and not one
    // still drifting.
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    auto* pager = Object("Pager")->AddComponent<HorizontalPager>();
    pager->scrollRect = scroll;
    Frame();
    ASSERT_NEAR(scroll->HorizontalNormalizedPosition(), 0.f, 1e-4f);

    scroll->SetHorizontalNormalizedPosition(0.9f);
    engine::LogCapture cap;
    pager->Next();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.f, 1e-4f);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Next BTN Pressed"));
    scroll->SetHorizontalNormalizedPosition(0.1f);
    pager->Prev();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.f, 1e-4f);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Prev BTN Pressed"));
}

// Experience grows with time here: the text still shows 90 after 0.5 seconds and 110 after 2.5.
// The slider has to stop at 100 while the text and the stored value go on.
TEST_F(ShellTest, ExperienceBarStopsAtItsMaximumWhileTheStoredExperienceGrows) {
    world.Prefs().SetInt(ExperienceManager::kExperienceKey, 90);
    world.Prefs().SetInt("OpenWorldUnlocked", 1);
    auto* xp = Object("Experience")->AddComponent<ExperienceManager>();
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(Object("Map " + std::to_string(i))->AddComponent<engine::Button>());
        xp->mapButtons.emplace_back(buttons.back());
        xp->BlockPanel.emplace_back(Object("Cover " + std::to_string(i)));
    }
    // Map 0 is opened by its threshold of 0. Maps 1 and 2 stay far below 1000, so only a stored
    // flag can open them.
    xp->unlockThresholds = {0, 1000, 1000};
    auto* slider = Object("Bar")->AddComponent<engine::Slider>();
    xp->experienceSlider = slider;
    engine::Text* label = Label("Experience Text");
    xp->experienceText = label;
    // These name the preference keys of the flags. "OpenWorldUnlocked" was stored as 1 above and
    // opens map 1; "SandboxUnlocked" is not stored, so map 2 stays locked.
    xp->OpenWorld = "OpenWorldUnlocked";
    xp->Sandbox = "SandboxUnlocked";
    // Stops inside the locked first second, when even map 0 with its threshold of 0 must be
    // closed.
    world.Advance(0.5, 0.25);
    for (engine::Button* b : buttons) EXPECT_FALSE(b->Interactable()) << "locked for the first second";
    EXPECT_EQ(label->GetText(), "90");

    world.Advance(2.0, 0.25);
    EXPECT_TRUE(buttons[0]->Interactable()) << "its threshold is reached";
    EXPECT_TRUE(buttons[1]->Interactable()) << "opened by its stored flag";
    EXPECT_FALSE(buttons[2]->Interactable());
    // Covers go the opposite way to the buttons: the opened map loses its cover, the locked one
    // keeps it.
    EXPECT_FALSE(xp->BlockPanel[1].Get()->ActiveSelf());
    EXPECT_TRUE(xp->BlockPanel[2].Get()->ActiveSelf());
    EXPECT_EQ(slider->MaxValue(), 100.f);
    EXPECT_EQ(slider->Value(), 100.f) << "the bar stops at its maximum";
    EXPECT_EQ(world.Prefs().GetInt(ExperienceManager::kExperienceKey), 110) << "while the stored experience grows";
    EXPECT_EQ(label->GetText(), "110");
}

// Entering clicks the shop button, hides the player's HUD and moves the tutorial on from its shop
// stage; leaving restores the HUD and clicks the close button. A second entry checks that the
// tutorial is not moved on again.
TEST_F(ShellTest, TuningShopZoneOpensTheShopAndLeavingClosesTheWarehouseWindow) {
    // A garage tutorial resumed at its shop stage, every stage waiting for a trigger.
    world.Prefs().SetInt("TutorialStage", TuningShopTrigger::kShopTutorialStage);
    engine::GameObject* tutorialObject = Object("Tutorial");
    // Kept inactive until the keys and stages are filled in, so that the tutorial resumes from the
    // stored stage with its list complete.
    tutorialObject->SetActive(false);
    auto* tutorial = tutorialObject->AddComponent<TutorialManager>();
    tutorial->isGarage = true;
    tutorial->PrefsStageKey = "TutorialStage";
    tutorial->PrefsCompleteKey = "Tutorial_Complete";
    // The list must reach past the shop stage, as the test moves on to the one after it. Waiting
    // for an outside trigger keeps a stage from ending by itself, so a change of stage below comes
    // from the zone.
    for (int i = 0; i < 16; ++i) {
        TutorialStage stage;
        stage.stageName = "stage " + std::to_string(i);
        stage.waitForExternalTrigger = true;
        tutorial->stages.push_back(std::move(stage));
    }
    tutorialObject->SetActive(true);
    world.RunFrames(4);
    // Stops the test if the tutorial did not resume, because the stage checks below all count from
    // here.
    ASSERT_EQ(TutorialManager::CurrentStage(), TuningShopTrigger::kShopTutorialStage);

    auto* zone = Object("Zone")->AddComponent<TuningShopTrigger>();
    auto* shop = Object("Shop Tuning")->AddComponent<engine::Button>();
    auto* close = Object("Close View")->AddComponent<engine::Button>();
    zone->ShopTuning = shop;
    zone->CloseView = close;
    engine::GameObject* hud = Object("Player HUD");
    zone->PlayersUI = {hud};
    int shopClicks = 0;
    int closeClicks = 0;
    shop->onClick.AddListener([&] { ++shopClicks; });
    close->onClick.AddListener([&] { ++closeClicks; });
    engine::GameObject* player = Object("Player");
    player->SetTag("Player");
    auto* playerCollider = player->AddComponent<engine::BoxCollider>();
    // Has a collider like the player's but no "Player" tag, so the zone must ignore it.
    auto* stranger = Object("Bot")->AddComponent<engine::BoxCollider>();

    // The trigger methods are called directly, so the test needs neither a physics step nor
    // overlapping shapes.
    zone->OnTriggerEnter(*stranger);
    EXPECT_EQ(shopClicks, 0) << "only the player opens the shop";
    EXPECT_EQ(TutorialManager::CurrentStage(), TuningShopTrigger::kShopTutorialStage);
    zone->OnTriggerEnter(*playerCollider);
    EXPECT_EQ(shopClicks, 1);
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_EQ(TutorialManager::CurrentStage(), TuningShopTrigger::kShopTutorialStage + 1);

    zone->OnTriggerExit(*playerCollider);
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_EQ(closeClicks, 1) << "raised whether or not the window was open";
    zone->OnTriggerEnter(*playerCollider);
    EXPECT_EQ(TutorialManager::CurrentStage(), TuningShopTrigger::kShopTutorialStage + 1)
        << "only the shop stage is moved on";
}

// The tutorial, the close button and the HUD list are all left out; entering must pass over what
// is unset and still click the shop button.
TEST_F(ShellTest, TuningShopZoneWorksWithoutATutorial) {
    auto* zone = Object("Zone")->AddComponent<TuningShopTrigger>();
    auto* shop = Object("Shop Tuning")->AddComponent<engine::Button>();
    zone->ShopTuning = shop;
    int shopClicks = 0;
    shop->onClick.AddListener([&] { ++shopClicks; });
    engine::GameObject* player = Object("Player");
    player->SetTag("Player");
    zone->OnTriggerEnter(*player->AddComponent<engine::BoxCollider>());
    EXPECT_EQ(shopClicks, 1);
}

}  // namespace
}  // namespace game
