/*
 * Drives the interface widgets through simulated pointer input and stepped time in a test world,
 * then checks events, text and object state. WidgetTest registers the interface components and
 * steps the frames; EffectTest adds an inactive panel for the fade tests. The button and keyboard
 * tests place boxes on screen and click at their positions, while the effect tests call the static
 * UIEffect methods and sample alpha between steps. The input field helper keeps static state, so
 * what one test leaves there can reach the next.
 */
#include "frame/interface/ui_btn.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/ui_test_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rich_text.hpp"
#include "frame/interface/interface_components.hpp"
#include "frame/interface/input_field_helper.hpp"
#include "frame/interface/keyboard_virtual.hpp"
#include "frame/interface/mobile_keyboard_fix.hpp"
#include "frame/interface/remote_settings_keyboard.hpp"
#include "frame/interface/ui_effect.hpp"

namespace game {
namespace {

class WidgetTest : public engine::testing::UiTest {
protected:
    WidgetTest() { RegisterInterfaceComponents(); }

    /// Real seconds of frames of 1/60 s.
    void RunSeconds(double seconds) { world.Advance(seconds); }
};

TEST_F(WidgetTest, ButtonTellsPressClickDoubleAndLongPressApart) {
    // UIBtn's default threshold is 0.5 s, so a hold of 0.6 counts as long and holds of 0.3 and
    // 0.05 do not.
    const struct {
        const char* name;
        std::vector<double> holds;  // each press, released after this many seconds
        std::vector<std::string> expected;
    } cases[] = {
        {"long press swallows its click", {0.6}, {"down", "long"}},
        {"short press", {0.3}, {"down", "click"}},
        {"double click", {0.05, 0.05}, {"down", "click", "down", "double"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Centres fall at x -300, -150 and 0; with boxes 100 wide that leaves gaps of 50, so a
        // press reaches just one button.
        const glm::vec2 at(-300.f + 150.f * static_cast<float>(index), 0.f);
        auto* btn = Box("Btn" + std::to_string(index++), at, {100.f, 60.f})->GetGameObject().AddComponent<UIBtn>();
        engine::testing::EventLog log;
        btn->_OnPointerDown.AddListener([&] { log.Add("down"); });
        btn->_OnPointerClick.AddListener([&] { log.Add("click"); });
        btn->_OnPointerDoubleClick.AddListener([&] { log.Add("double"); });
        btn->_OnPointerLongClick.AddListener([&] { log.Add("long"); });
        MoveTo(Screen(at));
        for (double hold : c.holds) {
            Press();
            RunSeconds(hold);
            Release();
        }
        // Waits twice the threshold before comparing, so a countdown that the release failed to
        // cancel would show up as an extra long entry.
        RunSeconds(1.0);
        EXPECT_EQ(log.entries, c.expected) << c.name;
    }
}

class EffectTest : public WidgetTest {
protected:
    // The panel starts inactive and without a UIEffect, so the first static call has to add one.
    EffectTest() {
        panel = world.CreateObject("Panel");
        panel->SetActive(false);
    }
    // Needs a canvas group on the panel, so call it after a Show has prepared the effect; before
    // that the lookup has nothing to return.
    float Alpha() const { return panel->GetComponent<engine::CanvasGroup>()->alpha; }
    engine::GameObject* panel = nullptr;
};

TEST_F(EffectTest, ALaterShowCancelsTheEarlierAutomaticHide) {
    UIEffect::Show(panel, 0.2f, 3.f);
    EXPECT_TRUE(panel->ActiveSelf());
    RunSeconds(2.0);
    EXPECT_EQ(Alpha(), 1.f);
    UIEffect::Show(panel, 0.2f, 3.f);
    RunSeconds(2.0);  // the first hide came at about 3.2 s and found the show too recent
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(Alpha(), 1.f);
    // Brings the clock to 2.9 s after the second show; its own hide is due at about 3.2 s, the 0.2
    // s fade plus the delay.
    RunSeconds(0.9);
    EXPECT_TRUE(panel->ActiveSelf()) << "not yet 3 s after the second show";
    RunSeconds(0.6);
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden about 3 s after the second show";
}

TEST_F(EffectTest, FadesRunInRealTimeAndStartFromTheirEnd) {
    world.Time().timeScale = 0.f;
    UIEffect::Show(panel, 0.2f);
    // No frame has run since Show, so this value comes from the fade's first step inside the call.
    EXPECT_EQ(Alpha(), 0.f) << "a show starts from transparent";
    RunSeconds(0.1);
    // Half of the 0.2 s fade gives about 0.5; a frame of 1/60 s is worth about 0.083, so the
    // bounds allow for two frames either way.
    EXPECT_GT(Alpha(), 0.3f);
    EXPECT_LT(Alpha(), 0.7f);
    RunSeconds(0.15);
    EXPECT_EQ(Alpha(), 1.f) << "reached within about the fade time while the game is paused";

    // A value that neither end of the fade uses, so the next check can tell a restart at 1 from a
    // fade that goes on from the present alpha.
    panel->GetComponent<engine::CanvasGroup>()->alpha = 0.2f;
    UIEffect::Hide(panel, 0.2f);
    EXPECT_EQ(Alpha(), 1.f) << "a hide starts from opaque";
    RunSeconds(0.3);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Alpha(), 0.f);
}

TEST_F(EffectTest, InactiveTargetsAndHiddenParents) {
    engine::GameObject* parent = world.CreateObject("Parent");
    parent->SetActive(false);
    engine::GameObject* child = world.CreateObject("Child");
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    child->SetActive(false);
    UIEffect::Show(child, 0.2f);
    EXPECT_FALSE(child->ActiveSelf()) << "a hidden parent leaves it as it was";

    UIEffect::Hide(panel, 0.2f);
    Frame();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(panel->IsDestroyPending()) << "hiding an inactive object does nothing";
    // The handle tells when the object is gone; the raw pointer must not be read after the
    // destroy.
    const engine::Handle<engine::GameObject> gone(panel);
    UIEffect::HideAndDestroy(panel, 0.2f);
    Frame();
    EXPECT_FALSE(gone) << "destroyed at once, without a fade";
    UIEffect::Show(nullptr, 0.2f);  // nothing
}

TEST_F(EffectTest, ShowAndDestroyEndTheirFadeAsAsked) {
    UIEffect::Show(panel, 0.1f);
    RunSeconds(0.2);
    const engine::Handle<engine::GameObject> handle(panel);
    UIEffect::HideAndDestroy(panel, 0.1f);
    Frame();
    EXPECT_TRUE(handle) << "a fade first";
    RunSeconds(0.2);
    EXPECT_FALSE(handle);

    engine::GameObject* startsHidden = world.CreateObject("StartsHidden");
    // Inactive while its fields are set, so that OnEnable sees showOnEnable false and the
    // DisableGO action when the object is switched on.
    startsHidden->SetActive(false);
    auto* effect = startsHidden->AddComponent<UIEffect>();
    effect->startAction = UIEffect::StartAction::DisableGO;
    effect->showOnEnable = false;
    startsHidden->SetActive(true);
    EXPECT_EQ(effect->Group()->alpha, 1.f);
    Frame();
    EXPECT_FALSE(startsHidden->ActiveSelf()) << "switched off on the next frame";
}

TEST_F(WidgetTest, VirtualKeyboardTypesKeyNamesIntoTheField) {
    world.Prefs().SetString("Language", "ru");
    engine::RectTransform* rootRect = Rect("Keyboard", {0.f, 0.f}, {800.f, 600.f});
    engine::GameObject* root = &rootRect->GetGameObject();
    auto* keyboard = root->AddComponent<KeyboardVirtual>();
    engine::GameObject* container = world.CreateObject("Container");
    engine::GameObject* ru = world.CreateObject("RU");
    engine::GameObject* en = world.CreateObject("EN");
    engine::GameObject* indicator = world.CreateObject("Indicator");
    indicator->SetActive(false);
    keyboard->keyboardContainer = container;
    keyboard->russainKeyboard = ru;
    keyboard->englishKeyboard = en;
    keyboard->uppercaseIndicator = indicator;

    auto* field = Box("Field", {0.f, 200.f}, {300.f, 40.f})->GetGameObject().AddComponent<engine::InputField>();
    std::vector<engine::RichText*> keyLabels;
    float x = -300.f;
    // The order gives the indices used by key below, with centres 120 apart from x -300: key(3)
    // clicks x 60, the EMPTY key.
    for (const char* name : {"a", "UPPER", "canc", "EMPTY", "ENTER"}) {
        engine::Image* image = Box(name, {x, 0.f}, {80.f, 60.f}, rootRect);
        x += 120.f;
        auto* button = image->GetGameObject().AddComponent<engine::Button>();
        button->onClick.AddListener([keyboard] { keyboard->onKeyboardButtonClick(); });
        if (std::string(name) == "UPPER") keyboard->uppercaseButton = button;
        auto* label = world.CreateObject(std::string(name) + "Label")->AddComponent<engine::RichText>();
        // Keeps the label from taking the click meant for the key image under it.
        label->raycastTarget = false;
        label->GetTransform().SetParent(&image->GetTransform(), false);
        label->SetText(std::string(name) == "UPPER" ? "Shift" : name);
        keyLabels.push_back(label);
    }
    Frame();
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_TRUE(ru->ActiveSelf()) << "the Russian layout for a Russian player";
    EXPECT_FALSE(en->ActiveSelf());
    EXPECT_EQ(keyLabels[1]->GetText(), "shift");
    EXPECT_EQ(keyLabels[1]->fontStyle, engine::FontStyles::LowerCase);

    keyboard->ShowKeyboard(field);
    EXPECT_TRUE(container->ActiveSelf());
    const auto key = [&](int i) { Click(Screen({-300.f + 120.f * static_cast<float>(i), 0.f})); };
    key(2);
    EXPECT_EQ(field->GetText(), "") << "deleting from an empty field changes nothing";
    key(0);
    key(1);
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_EQ(keyLabels[0]->fontStyle, engine::FontStyles::UpperCase);
    EXPECT_EQ(keyboard->uppercaseButton->GetComponent<engine::Image>()->color, KeyboardVirtual::kUppercaseTint);
    key(0);
    key(3);
    // The first a precedes the case switch, the second follows it and comes out as A, and EMPTY
    // adds the space.
    EXPECT_EQ(field->GetText(), "aA ");
    key(2);
    EXPECT_EQ(field->GetText(), "aA");
    key(4);
    EXPECT_EQ(field->GetText(), "aA") << "enter types nothing";
    EXPECT_FALSE(container->ActiveSelf());
    keyboard->ChangeLanguage();
    EXPECT_FALSE(ru->ActiveSelf());
    EXPECT_TRUE(en->ActiveSelf());
}

TEST_F(WidgetTest, FieldHelperReportsTypingAndFinishesOnce) {
    auto* field = Box("Field", {0.f, 0.f}, {300.f, 40.f})->GetGameObject().AddComponent<engine::InputField>();
    auto* helper = field->GetGameObject().AddComponent<InputFieldHelper>();
    engine::testing::EventLog log;
    InputFieldHelper::OnInputFieldEntered().Add([&] { log.Add("entered"); });
    InputFieldHelper::OnInputFieldExited().Add([&] { log.Add("exited"); });
    InputFieldHelper::OnUsingInputFieldChanged().Add([&](bool on) { log.Add(on ? "using" : "not using"); });
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string text) { ended.push_back(text); });
    Frame();

    Click(Screen({0.f, 0.f}));
    EXPECT_TRUE(InputFieldHelper::IsUsingInputField());
    helper->FinishedInputingText("hello");
    EXPECT_EQ(field->GetText(), "hello");
    // One entry shows that giving up the selection does not end the edit a second time.
    EXPECT_EQ(ended, std::vector<std::string>{"hello"});
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), nullptr);
    EXPECT_FALSE(InputFieldHelper::IsUsingInputField());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"using", "entered", "exited", "not using"}));
}

TEST_F(WidgetTest, DeviceKeyboardAnswersOnceWhenClosed) {
    const struct {
        bool confirm;
        std::string expected;
    } cases[] = {{true, "hello"}, {false, "start"}};
    for (const auto& c : cases) {
        std::vector<std::string> answers;
        // The limit is 5 characters: hello world is cut to hello, while start is exactly 5 long
        // and comes back whole.
        MobileKeyboardFix::ShowSKeyboard("start", [&](std::string text) { answers.push_back(text); }, 5);
        MobileKeyboardFix::TouchKeyboard* open = MobileKeyboardFix::OpenKeyboard();
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->text, "start");
        world.RunFrames(3);
        EXPECT_TRUE(answers.empty()) << "waits while the keyboard is up";
        if (c.confirm) {
            open->Finish("hello world");
        } else {
            open->Cancel();
        }
        world.RunFrames(2);
        EXPECT_EQ(answers, std::vector<std::string>{c.expected}) << "cut to the limit; a cancel gives the text too";
        EXPECT_EQ(MobileKeyboardFix::OpenKeyboard(), nullptr);
        // The component is gone as well, so the next case begins without one.
        EXPECT_EQ(world.FindObjectOfType<MobileKeyboardFix>(), nullptr);
    }
}

TEST_F(WidgetTest, RemoteSwitchTakesOnlyZeroAndOne) {
    // Needs no game object, since the handler touches static state alone.
    RemoteSettingsKeyboard remote;
    EXPECT_TRUE(InputFieldHelper::UseTouchScreenKeyboard());
    // The yes step follows 0 and must keep false; the sequence ends on true, the value the test
    // began with, so the shared flag is left as it was found.
    const struct {
        const char* conf;
        bool expected;
    } steps[] = {{"0", false}, {"yes", false}, {"1", true}, {"", true}};
    for (const auto& s : steps) {
        remote.OnSetNewConfig(s.conf);
        EXPECT_EQ(InputFieldHelper::UseTouchScreenKeyboard(), s.expected) << s.conf;
    }
}

}  // namespace
}  // namespace game
