/*
 * Checks ActionMap against a real InputSystem: events are fed in, a frame is begun, and only then
 * are the actions queried. The fixture binds one button action and one Vector2 action in two steps
 * each, so appending is exercised along with reading. The tests cover edges across bindings, the
 * choice between Vector2 sources, and the errors logged for wrong names or kinds.
 */
#include "engine/input/action_map.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/base/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/scripted_input.hpp"

namespace engine {
namespace {

class ActionMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        map.AddButton("Jump", {Key::Space, VirtualButton{"jump"}});
        // A second add under the same name must extend the first, or the click rows below would
        // read idle.
        map.AddButton("Jump", {Key::Mouse0});
        map.AddVector2("Move", {Key::W, Key::S, Key::A, Key::D}, "move stick");
        map.AddVector2("Move", {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow});
    }
    // 'p' pressed this frame, 'h' held, 'r' released this frame, '-' idle.
    std::string JumpFlags() const {
        std::string s;
        if (map.WasPressedThisFrame(input, "Jump")) s += 'p';
        if (map.IsPressed(input, "Jump")) s += 'h';
        if (map.WasReleasedThisFrame(input, "Jump")) s += 'r';
        return s.empty() ? "-" : s;
    }

    InputSystem input;
    // Built from `input`, so it has to be declared after it: members are constructed in
    // declaration order.
    ScriptedInput script{input};
    ActionMap map;
};

TEST_F(ActionMapTest, ButtonEdgesSpanAllBindings) {
    struct Frame {
        std::function<void(InputSystem&, ScriptedInput&)> feed;
        const char* expected;
    };
    // Rows depend on each other, since held buttons carry over from one to the next; adding or
    // moving a row changes what the later ones expect.
    const Frame frames[] = {
        {[](InputSystem&, ScriptedInput& s) { s.Press(Key::Space); }, "ph"},
        {[](InputSystem& in, ScriptedInput&) { in.SetVirtualButton("jump", true); }, "h"},  // still the same press
        {[](InputSystem&, ScriptedInput& s) { s.Release(Key::Space); }, "h"},
        {[](InputSystem& in, ScriptedInput&) { in.SetVirtualButton("jump", false); }, "r"},
        {[](InputSystem&, ScriptedInput&) {}, "-"},
        {[](InputSystem&, ScriptedInput& s) { s.Click(0, {5, 5}); }, "ph"},  // quick click between frames
        {[](InputSystem&, ScriptedInput&) {}, "r"},
        {[](InputSystem& in, ScriptedInput&) {
             // Both events are queued in one go, but the release is held back a frame, hence "ph"
             // here and "r" in the row after.
             in.SetVirtualButton("jump", true);
             in.SetVirtualButton("jump", false);
         },
         "ph"},
        {[](InputSystem&, ScriptedInput&) {}, "r"},
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        frames[f].feed(input, script);
        script.Frames();
        EXPECT_EQ(JumpFlags(), frames[f].expected) << "frame " << f;
    }
}

TEST_F(ActionMapTest, Vector2TakesTheLongestSource) {
    const float d = std::sqrt(0.5f);
    struct Case {
        const char* name;
        std::vector<Key> keys;
        glm::vec2 stick;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"idle", {}, {0, 0}, {0, 0}},
        {"one key", {Key::D}, {0, 0}, {1, 0}},
        {"diagonal is normalized", {Key::W, Key::A}, {0, 0}, {-d, d}},
        {"opposite keys cancel", {Key::A, Key::D}, {0, 0}, {0, 0}},
        {"second composite", {Key::DownArrow}, {0, 0}, {0, -1}},
        {"stick alone", {}, {0.3f, -0.4f}, {0.3f, -0.4f}},
        {"stick clamped to length 1", {}, {0, 3}, {0, 1}},
        {"keys beat a small stick", {Key::S}, {0.5f, 0}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new InputSystem for each case keeps held keys from leaking into the next; the map can
        // be shared because queries leave its bindings alone.
        InputSystem in;
        for (Key k : c.keys) in.OnKeyDown(k);
        in.SetVirtualStick("move stick", c.stick);
        in.BeginFrame(1.0f / 60.0f);
        const glm::vec2 v = map.ReadVector2(in, "Move");
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    }
}

TEST_F(ActionMapTest, VirtualStickOnlyAction) {
    map.AddVirtualStick("Look", "look stick");
    input.SetVirtualStick("look stick", {0.2f, 0.1f});
    script.Frames();
    // Exact comparison works because a stick shorter than 1 passes through without being rescaled.
    EXPECT_EQ(map.ReadVector2(input, "Look"), glm::vec2(0.2f, 0.1f));
}

TEST_F(ActionMapTest, UnknownOrMismatchedActionsLogOnceAndReadIdle) {
    LogCapture cap;
    // Space and W are really held, so the idle results below come from the mismatch and not from
    // missing input.
    script.Press(Key::Space);
    script.Press(Key::W);
    script.Frames();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(map.IsPressed(input, "Jmp"));
        EXPECT_FALSE(map.WasPressedThisFrame(input, "Jmp"));
        EXPECT_EQ(map.ReadVector2(input, "Mvoe"), glm::vec2(0, 0));
        EXPECT_FALSE(map.IsPressed(input, "Move"));
        EXPECT_EQ(map.ReadVector2(input, "Jump"), glm::vec2(0, 0));
    }
    // One error for each of the four names, although "Jmp" alone is queried six times over the
    // three rounds.
    EXPECT_EQ(cap.Count(LogLevel::Error), 4);
    EXPECT_TRUE(cap.ContainsError("unknown action 'Jmp'"));
    EXPECT_TRUE(cap.ContainsError("unknown action 'Mvoe'"));
    EXPECT_TRUE(cap.ContainsError("'Move'"));
    EXPECT_TRUE(cap.ContainsError("'Jump'"));
}

TEST_F(ActionMapTest, AddingTheWrongKindToAnActionIsRefused) {
    LogCapture cap;
    map.AddButton("Move", {Key::E});
    map.AddVector2("Jump", {Key::I, Key::K, Key::J, Key::L});
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);
    // E and L are the keys of the refused adds; had either slipped in, "Move" or "Jump" would now
    // react.
    script.Press(Key::E);
    script.Press(Key::L);
    script.Frames();
    EXPECT_EQ(map.ReadVector2(input, "Move"), glm::vec2(0, 0));
    EXPECT_FALSE(map.IsPressed(input, "Jump"));
}

}  // namespace
}  // namespace engine
