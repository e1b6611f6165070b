/*
 * Plays pointer and keyboard input against toggles, sliders, buttons, input fields and scroll
 * views, then checks their state and the order of their notifications. Several tests gather
 * callbacks in a list and clear it between steps, which lets an expectation cover a single step.
 * Typed text takes effect as frames run, so Frame comes before the check.
 */
#include <gtest/gtest.h>

#include "engine/testing/ui_test_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {
namespace {

using testing::UiTest;

class ControlsTest : public UiTest {
protected:
    template <typename T>
    T* Control(const std::string& name, glm::vec2 pos, glm::vec2 size) {
        return Box(name, pos, size)->GetGameObject().template AddComponent<T>();
    }
    std::vector<std::string> log;
};

TEST_F(ControlsTest, TogglesInAGroupSwitchEachOtherOff) {
    auto* group = world.CreateObject("Group")->AddComponent<ToggleGroup>();
    Toggle* a = Control<Toggle>("A", {-100, 0}, {50, 50});
    Toggle* b = Control<Toggle>("B", {100, 0}, {50, 50});
    // Only A is on when the two join the group, which is why the first click on B has to report "A
    // off".
    b->SetIsOnWithoutNotify(false);
    a->SetGroup(group);
    b->SetGroup(group);
    // Listeners are added after the group is set up, so changes made while joining stay out of the
    // log.
    for (Toggle* t : {a, b})
        t->onValueChanged.AddListener([this, t](bool on) { log.push_back(t->Name() + (on ? " on" : " off")); });

    Click(Screen({100, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());

    log.clear();
    Click(Screen({100, 0}));
    EXPECT_TRUE(b->IsOn()) << "without allowSwitchOff the last one stays on";
    // Clicking the toggle that must stay on still notifies its listener, although its state is the
    // same before and after.
    EXPECT_EQ(log, (std::vector<std::string>{"B on"}));

    log.clear();
    group->allowSwitchOff = true;
    Click(Screen({100, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"B off"}));
    EXPECT_FALSE(group->AnyTogglesOn());

    log.clear();
    a->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(group->GetFirstActiveToggle(), a);
}

TEST_F(ControlsTest, SliderClampsAndNotifiesButSetValueWithoutNotifyIsSilent) {
    Slider* s = Control<Slider>("Slider", {0, 0}, {200, 20});
    s->SetMaxValue(10);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    s->SetValue(15);
    s->SetValue(10);
    s->SetValueWithoutNotify(3);
    EXPECT_FLOAT_EQ(s->Value(), 3.f);
    s->SetWholeNumbers(true);
    s->SetValue(4.6f);
    s->SetMaxValue(4);
    s->SetValue(-2);
    // 15 clamps to 10, and setting 10 again adds nothing. The silent 3 is already whole, so
    // turning on whole numbers adds nothing either. Then 4.6 rounds to 5, the new maximum pulls 5
    // down to 4, and -2 clamps to 0.
    EXPECT_EQ(seen, (std::vector<float>{10, 5, 4, 0}));
}

TEST_F(ControlsTest, DraggingASliderSetsItsValueFromThePointer) {
    Slider* s = Control<Slider>("Slider", {0, 0}, {200, 20});
    s->SetMaxValue(10);
    MoveTo(Screen({-50, 0}));
    Press();
    // The press alone sets the value, before any drag: the slider spans -100 to 100, so -50 is a
    // quarter of the way along and gives 2.5 of 10.
    EXPECT_FLOAT_EQ(s->Value(), 2.5f);
    MoveTo(Screen({50, 0}));
    EXPECT_FLOAT_EQ(s->Value(), 7.5f);
    MoveTo(Screen({300, 0}));
    Release();
    EXPECT_FLOAT_EQ(s->Value(), 10.f);
}

TEST_F(ControlsTest, AButtonUnderANonInteractableGroupIgnoresClicks) {
    auto* b = Control<Button>("Button", {0, 0}, {100, 100});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    auto* group = b->GetGameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

class InputFieldTest : public ControlsTest {
protected:
    InputFieldTest() {
        field = Control<InputField>("Field", {0, 0}, {200, 40});
        label = Rect("Label", {0, 0}, {200, 40}, &field->GetTransform())->GetGameObject().AddComponent<Text>();
        // The label covers the whole field, so it is taken out of raycasts and the pointer hits
        // the field's own image.
        label->raycastTarget = false;
        field->textComponent = label;
        field->onValueChanged.AddListener([this](const std::string& t) { log.push_back("changed " + t); });
        field->onEndEdit.AddListener([this](const std::string& t) { log.push_back("end " + t); });
    }
    InputField* field;
    Text* label;
};

TEST_F(InputFieldTest, TypingEditsTheTextAndReturnEndsTheEdit) {
    field->characterLimit = 5;
    Click(Screen({0, 0}));
    ASSERT_TRUE(field->IsFocused());
    input.Type("h\xC3\xA9llo!");  // "héllo!": the limit counts code points
    Frame();
    // The typed text has six code points, so the "!" is dropped. The five that stay take six
    // bytes.
    EXPECT_EQ(field->GetText(), "h\xC3\xA9llo");
    EXPECT_EQ(label->GetText(), "h\xC3\xA9llo");
    input.Tap(Key::Backspace);
    Frame();
    Frame();
    EXPECT_EQ(field->GetText(), "h\xC3\xA9ll");
    log.clear();
    input.Tap(Key::Return);
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"end h\xC3\xA9ll"}));
    input.Type("zz");
    Frame();
    EXPECT_EQ(field->GetText(), "h\xC3\xA9ll") << "no typing after the edit ended";
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndClickingElsewhereEndsTheEdit) {
    field->SetTextWithoutNotify("abc");
    Click(Screen({0, 0}));
    input.Type("de");
    Frame();
    EXPECT_EQ(field->GetText(), "abcde");
    log.clear();
    input.Tap(Key::Escape);
    Frame();
    EXPECT_EQ(field->GetText(), "abc");
    // Escape counts as a change back to the old text, reported before the end of the edit.
    EXPECT_EQ(log, (std::vector<std::string>{"changed abc", "end abc"}));

    Click(Screen({0, 0}));
    input.Type("x");
    Frame();
    log.clear();
    // This point is outside the 200 by 40 field and hits nothing, so the press clears the
    // selection. Unlike Escape, this keeps the typed text.
    Click(Screen({300, 250}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"end abcx"}));
}

struct ContentCase {
    InputField::ContentType type;
    const char* typed;
    const char* kept;
};

TEST_F(InputFieldTest, AFieldHoldsAThousandCodePointsUnlessItsSceneSetsALimit) {
    // "é" is two bytes: the limit counts code points, not bytes.
    std::string paste;
    for (int i = 0; i < 1500; ++i) paste += "\xC3\xA9";
    field->SetText(paste);
    // The paste is 1500 code points in 3000 bytes. Cutting at twice the limit lands on a character
    // boundary, as each takes two bytes.
    EXPECT_EQ(field->GetText(), paste.substr(0, 2 * InputField::kDefaultCharacterLimit));
    Click(Screen({0, 0}));
    input.Type("x");
    Frame();
    EXPECT_EQ(field->GetText().size(), 2u * InputField::kDefaultCharacterLimit) << "typing stops at the limit";
    field->DeactivateInputField();  // its listeners write to the fixture, gone before the world

    world.LoadSceneFromText(R"({"objects": [
        {"name": "Default", "components": [{"type": "RectTransform"}, {"type": "InputField"}]},
        {"name": "Short", "components": [{"type": "RectTransform"}, {"type": "InputField", "fields": {"characterLimit": 5}}]},
        {"name": "Unlimited", "components": [{"type": "RectTransform"}, {"type": "InputField", "fields": {"characterLimit": 0}}]}
    ]})",
                            "Fields");
    // A scene that leaves the limit out gets the class default, 5 keeps ten bytes, and 0 means no
    // limit, so all 3000 bytes stay.
    const std::pair<const char*, std::size_t> cases[] = {
        {"Default", 2 * InputField::kDefaultCharacterLimit}, {"Short", 2 * 5}, {"Unlimited", paste.size()}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        GameObject* object = world.Find(name);
        ASSERT_NE(object, nullptr);
        InputField* loaded = object->GetComponent<InputField>();
        ASSERT_NE(loaded, nullptr);
        loaded->SetText(paste);
        EXPECT_EQ(loaded->GetText().size(), bytes);
    }
}

TEST_F(InputFieldTest, ContentTypesFilterWhatIsTyped) {
    // A minus is kept at the front of an integer but dropped at its end, a decimal keeps its first
    // point only, and alphanumeric drops the underscore and the space.
    const ContentCase cases[] = {
        {InputField::ContentType::Standard, "a b!", "a b!"},
        {InputField::ContentType::IntegerNumber, "-12a3-", "-123"},
        {InputField::ContentType::DecimalNumber, "1.2.3", "1.23"},
        {InputField::ContentType::Alphanumeric, "a_b 9", "ab9"},
    };
    for (const ContentCase& c : cases) {
        field->contentType = c.type;
        field->SetTextWithoutNotify("");
        field->ActivateInputField();
        input.Type(c.typed);
        Frame();
        EXPECT_EQ(field->GetText(), c.kept) << c.typed;
        field->DeactivateInputField();
    }
}

TEST_F(ControlsTest, DraggingAScrollViewMovesItsNormalizedPosition) {
    Image* view = Box("View", {0, 0}, {200, 200});
    view->GetGameObject().AddComponent<RectMask2D>();
    auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
    RectTransform* content = Rect("Content", {0, 0}, {0, 600}, &view->GetTransform());
    // The content stretches to the view's width and hangs from its top edge. It is 600 high in a
    // view of 200, which leaves 400 to scroll, and anchored position 0 is the top, normalized 1.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    Box("Row", {0, -150}, {180, 50}, content);
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays where the drag leaves it, so the positions below can be
    // exact.
    scroll->inertia = false;
    std::vector<glm::vec2> seen;
    scroll->onValueChanged.AddListener([&](glm::vec2 p) { seen.push_back(p); });
    Frame();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.f);

    seen.clear();
    MoveTo(Screen({0, -50}));
    Press();
    MoveTo(Screen({0, -40}));  // the drag starts here
    // From the drag start at -40 the pointer rises 200, half of the 400 that can scroll, so the
    // position falls from 1 to 0.5. The next drag rises further than the 200 left and clamps.
    MoveTo(Screen({0, 160}));
    Release();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back().y, 0.5f, 1e-4f);

    Drag(Screen({0, -90}), Screen({0, 190}), 10);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.f, 1e-4f) << "clamped at the bottom";

    MoveTo(Screen({0, 0}));
    input.Scroll({0, 1});
    Frame();
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.f) << "the wheel moves toward the top";
}

}  // namespace
}  // namespace engine
