/*
 * Checks a window switcher that keeps one window visible at a time and makes its copies from
 * templates. The fixture builds a headless world holding a start window, two hidden templates in
 * the scene and a third template read from an in-memory file, then runs a frame so the start
 * window opens. The tests open and close windows by title or by reference, then compare what the
 * switcher returns, what it lists and which objects are its children. The last test builds a world
 * of its own, because it has to open a window before the first frame.
 */
#include "frame/interface/priority_display.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_types.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/interface/base_view.hpp"
#include "frame/interface/interface_components.hpp"

namespace game {
namespace {

/// Counts its showings, so a hide-and-show in one call can be seen.
class CountingView final : public BaseView {
public:
    int shown = 0;
    void OnEnable() override { ++shown; }
    static void Describe(engine::TypeBuilder<CountingView>& t) { t.Base<BaseView>(); }
};

class PriorityDisplayTest : public ::testing::Test {
protected:
    PriorityDisplayTest() {
        RegisterInterfaceComponents();
        engine::ComponentTypes::Register<CountingView>("CountingView");
        // The file is listed below by its bare name WinC, while its window carries the title C,
        // which is what OpenWindows is asked for.
        hw.AddFile("templates/WinC.json",
                   R"({"objects":[{"id":1,"name":"WinC","components":[{"id":2,"type":"BaseView","fields":{"windowTitle":"C"}}]}]})");
        start = Window<BaseView>("Start", true);
        tmplA = Window<BaseView>("A", false);
        tmplB = Window<CountingView>("B", false);
        engine::GameObject* go = w.CreateObject("Switcher");
        // Held inactive until its fields are filled, so the component does not become active with
        // an empty template list or no start window.
        go->SetActive(false);
        display = go->AddComponent<PriorityDisplay>();
        display->windowsPrefab = {tmplA, tmplB};
        display->windowsPrefabTemplates = {"WinC"};
        display->startWindow = start;
        go->SetActive(true);
        w.RunFrames(1);
    }

    template <typename T>
    T* Window(const std::string& title, bool active) {
        engine::GameObject* go = w.CreateObject("Window" + title);
        auto* view = go->AddComponent<T>();
        view->windowTitle = title;
        go->SetActive(active);
        return view;
    }

    /// Titles of the visible windows of the set.
    std::vector<std::string> Visible() const {
        std::vector<std::string> out;
        // The list keeps hidden windows as well, so the active flag picks out the visible ones; a
        // handle that no longer resolves is skipped.
        for (const auto& h : display->WindowsActive())
            if (IWindows* win = h.Get(); win && win->GetGameObject().ActiveSelf()) out.push_back(win->WindowTitle());
        return out;
    }

    // Looks at direct children of the switcher, where copies are placed. The start window and the
    // templates have no such parent, so they do not add to the count.
    int CopiesTitled(const std::string& title) const {
        int n = 0;
        for (engine::Transform* child : display->GetTransform().Children())
            if (auto* win = child->GetGameObject().GetComponent<IWindows>(); win && win->WindowTitle() == title) ++n;
        return n;
    }

    engine::testing::HeadlessWorld hw;
    // Bound to hw, so it must stay declared after it: members are initialised in declaration
    // order.
    engine::World& w = hw.GetWorld();
    BaseView* start = nullptr;
    BaseView* tmplA = nullptr;
    CountingView* tmplB = nullptr;
    PriorityDisplay* display = nullptr;
};

TEST_F(PriorityDisplayTest, WindowsOpenOneAtATimeByTitleAndEachIsCopiedOnce) {
    EXPECT_EQ(Visible(), std::vector<std::string>{"Start"}) << "the start window opens with the scene";

    IWindows* a = display->OpenWindows("A");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, tmplA) << "a template is copied, never shown itself";
    EXPECT_EQ(a->GetTransform().Parent(), &display->GetTransform());
    EXPECT_EQ(Visible(), std::vector<std::string>{"A"});

    IWindows* b = display->OpenWindows("B");
    IWindows* c = display->OpenWindows("C");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr) << "a template named in content";
    EXPECT_EQ(Visible(), std::vector<std::string>{"C"});

    EXPECT_EQ(display->OpenWindows("A"), a) << "the first copy is reused";
    EXPECT_EQ(Visible(), std::vector<std::string>{"A"});
    for (const char* title : {"A", "B", "C"}) EXPECT_EQ(CopiesTitled(title), 1) << title;
    EXPECT_FALSE(tmplA->GetGameObject().ActiveSelf());
    // Start, A, B and C make four; opening A again adds no second entry.
    ASSERT_EQ(display->WindowsActive().size(), 4u);
    EXPECT_EQ(display->WindowsActive()[0].Get(), start) << "kept in order of first opening";
}

TEST_F(PriorityDisplayTest, AnUnknownTitleChangesNothing) {
    display->OpenWindows("A");
    EXPECT_EQ(display->OpenWindows("Nope"), nullptr);
    EXPECT_EQ(display->OpenWindows("a"), nullptr) << "titles are compared exactly";
    EXPECT_EQ(Visible(), std::vector<std::string>{"A"});
    EXPECT_EQ(display->WindowsActive().size(), 2u);
}

TEST_F(PriorityDisplayTest, ReopeningTheVisibleWindowHidesAndShowsItInOneCall) {
    auto* b = dynamic_cast<CountingView*>(display->OpenWindows("B"));
    ASSERT_NE(b, nullptr);
    // Taken after the first opening, so whatever enabling happened during setup or copying drops
    // out and the second call must add exactly one.
    const int shown = b->shown;
    EXPECT_EQ(display->OpenWindows("B"), b);
    EXPECT_EQ(b->shown, shown + 1);
    EXPECT_EQ(Visible(), std::vector<std::string>{"B"});
}

TEST_F(PriorityDisplayTest, ClosingHidesWithoutShowingAnotherAndKeepsTheWindow) {
    IWindows* a = display->OpenWindows("A");
    display->CloseWindows("Never");
    EXPECT_EQ(Visible(), std::vector<std::string>{"A"}) << "a title never opened closes nothing";

    display->CloseWindows("A");
    EXPECT_TRUE(Visible().empty());
    // A is already hidden here, so closing by reference must leave it hidden and not toggle it.
    display->CloseWindows(a);
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(display->OpenWindows("A"), a);
    EXPECT_EQ(CopiesTitled("A"), 1);

    // A window opened by reference joins the set even when it is no template.
    BaseView* loose = Window<BaseView>("Loose", false);
    EXPECT_EQ(display->OpenWindows(loose), loose);
    EXPECT_EQ(Visible(), std::vector<std::string>{"Loose"});
    // Opening A hides Loose, which shows that the switcher tracks it like its own copies.
    display->OpenWindows("A");
    EXPECT_FALSE(loose->GetGameObject().ActiveSelf());
}

// A presenter set up before the display's Start asks for the start window by
// title: it gets the scene's own window, so Start does not hide the one the
// presenter wired behind a second, unwired original.
TEST(PriorityDisplayBeforeStart, TheStartWindowAskedForByTitleIsTheScenesOwnWindow) {
    RegisterInterfaceComponents();
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    engine::GameObject* mainGo = w.CreateObject("Main Window");
    auto* main = mainGo->AddComponent<BaseView>();
    main->windowTitle = "Main";
    engine::GameObject* go = w.CreateObject("Switcher");
    go->SetActive(false);
    auto* display = go->AddComponent<PriorityDisplay>();
    // The same scene window is both template and start window, the case where a lookup by title
    // could produce a copy beside the original.
    display->windowsPrefab = {main};
    display->startWindow = main;
    go->SetActive(true);

    EXPECT_EQ(display->OpenWindows("Main"), main) << "asked for before Start";
    w.RunFrames(1);
    EXPECT_TRUE(mainGo->ActiveSelf());
    EXPECT_TRUE(display->GetTransform().Children().empty()) << "no copy was made";
    ASSERT_EQ(display->WindowsActive().size(), 1u);
    EXPECT_EQ(display->WindowsActive()[0].Get(), main);
}

}  // namespace
}  // namespace game
