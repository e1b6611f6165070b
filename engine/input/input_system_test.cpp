/*
 * Feeds events to an InputSystem between frames and checks what its getters report after
 * BeginFrame. Events queue up and take effect at the next frame, so the tests alternate between
 * scripting input and running frames. Where one batch holds a press and a release of the same key,
 * the release is put off by a frame so that both can be seen. Table-driven tests list the events
 * and the expected state frame by frame, and rows depend on the state left by earlier ones.
 * LogCapture counts the messages caused by bad indices and names.
 */
#include "engine/input/input_system.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/input/scripted_input.hpp"

namespace engine {
namespace {

class InputSystemTest : public ::testing::Test {
protected:
    // Declared before script, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    InputSystem input;
    ScriptedInput script{input};
};

// Per frame: the events fed before it ('d' down, 'u' up) and the state read
// after it ('h' held, 'd' down this frame, 'u' up this frame, '-' idle).
struct KeyCase {
    const char* name;
    // One string per frame, its characters applied in order; an empty string is a frame with no
    // events.
    std::vector<std::string> events;
    // Needs an entry for each entry of events, since the loop indexes both with the same frame
    // number.
    std::vector<std::string> expected;
};

// Flags are appended in the fixed order h, d, u, so expected strings must use it too: a fresh
// press reads "hd", never "dh". A key that is up with no transition gives "-".
std::string KeyFlags(const InputSystem& in, Key key) {
    std::string s;
    if (in.GetKey(key)) s += 'h';
    if (in.GetKeyDown(key)) s += 'd';
    if (in.GetKeyUp(key)) s += 'u';
    return s.empty() ? "-" : s;
}

TEST_F(InputSystemTest, KeyTransitionsAcrossFrames) {
    // In "two taps between frames", "dudu" is fed before frame 0 but plays out as down, up, down,
    // up over frames 0 to 3, then idle. In "release and press again", the second press arrives
    // before frame 1 but shows in frame 2, because frame 1 reports the release. Repeated downs on
    // a held key don't report a new press, and an up without a down reports nothing.
    const KeyCase cases[] = {
        {"press hold release", {"d", "", "", "u", ""}, {"hd", "h", "h", "u", "-"}},
        {"tap between frames", {"du", "", ""}, {"hd", "u", "-"}},
        {"two taps between frames", {"dudu", "", "", "", ""}, {"hd", "u", "hd", "u", "-"}},
        {"release and press again between frames", {"d", "ud", ""}, {"hd", "u", "hd"}},
        {"auto-repeat downs", {"d", "d", "dd", "u"}, {"hd", "h", "h", "u"}},
        {"stray up", {"u", ""}, {"-", "-"}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new system per case, because a case may end with the key still held, as "release and
        // press again" does, and that would leak into the next one.
        InputSystem in;
        for (size_t f = 0; f < c.events.size(); ++f) {
            for (char e : c.events[f]) e == 'd' ? in.OnKeyDown(Key::E) : in.OnKeyUp(Key::E);
            in.BeginFrame(1.0f / 60.0f);
            EXPECT_EQ(KeyFlags(in, Key::E), c.expected[f]) << "frame " << f;
        }
    }
}

TEST_F(InputSystemTest, NothingIsVisibleBeforeTheNextFrame) {
    script.Press(Key::Space);
    script.MoveMouse({30, 40});
    script.Type("x");
    script.TouchBegin(3, {5, 6});
    // The screen size goes through the same wait as device events: it reads (0, 0) until the frame
    // begins.
    input.SetScreenSize({800, 600});

    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.AnyKey());
    EXPECT_EQ(input.MousePosition(), glm::vec2(0, 0));
    EXPECT_EQ(input.InputString(), "");
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.ScreenSize(), glm::ivec2(0, 0));

    script.Frames();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.AnyKeyDown());
    EXPECT_EQ(input.MousePosition(), glm::vec2(30, 40));
    EXPECT_EQ(input.InputString(), "x");
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.ScreenSize(), glm::ivec2(800, 600));

    // With no new events the key stays held, but its down flag lasts just the one frame.
    script.Frames();
    EXPECT_TRUE(input.AnyKey());
    EXPECT_FALSE(input.AnyKeyDown());
}

// Tap queues A down and A up, then B down follows. A's up must wait for the second frame, and B's
// press waits behind it instead of overtaking it, so events are seen in the order they happened.
TEST_F(InputSystemTest, EventsAfterADeferredOneKeepTheirOrder) {
    script.Tap(Key::A);
    script.Press(Key::B);
    script.Frames();
    EXPECT_TRUE(input.GetKeyDown(Key::A));
    EXPECT_FALSE(input.GetKey(Key::B));
    script.Frames();
    EXPECT_TRUE(input.GetKeyUp(Key::A));
    EXPECT_TRUE(input.GetKeyDown(Key::B));
}

// The move is queued ahead of the press, so the position is already (100, 50) in the frame where
// the button goes down. The button number and Key::Mouse1 read the same state, and a mouse button
// counts for AnyKey and AnyKeyDown.
TEST_F(InputSystemTest, ClickIsAMouseKeyAtThePosition) {
    script.Click(1, {100, 50});
    script.Frames();
    EXPECT_EQ(input.MousePosition(), glm::vec2(100, 50));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.GetKey(Key::Mouse1));
    EXPECT_TRUE(input.AnyKeyDown());
    EXPECT_FALSE(input.GetMouseButton(0));
    script.Frames();
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_TRUE(input.GetKeyUp(Key::Mouse1));
    EXPECT_FALSE(input.AnyKey());
}

TEST_F(InputSystemTest, OutOfRangeMouseButtonsReadFalseAndLogOnce) {
    LogCapture cap;
    input.OnMouseButton(9, true);
    // The warning comes from the OnMouseButton call itself, before a frame has run.
    EXPECT_TRUE(cap.ContainsWarning("mouse button 9"));
    script.Frames();
    EXPECT_FALSE(input.GetMouseButton(9));
    EXPECT_FALSE(input.GetMouseButtonDown(-1));
    // Two reads with different bad indices, 9 and -1, give one error between them; the earlier
    // warning isn't counted at this level.
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
}

TEST_F(InputSystemTest, KeyAxisSmoothing) {
    // dt 0.1 s: sensitivity and gravity 3/s move the value 0.3 per frame.
    struct Step {
        std::vector<Key> press;
        std::vector<Key> release;
        // The smoothed value from GetAxis after the frame, compared with a tolerance because it
        // builds up by repeated float steps.
        float axis;
        // The unsmoothed value from GetAxisRaw: -1, 0 or 1 according to which sides are held.
        float raw;
    };
    // The rows form one continuous run, so changing or moving a row shifts the expected values
    // after it. The fourth row stops at 1.0 instead of reaching 1.2. At LeftArrow the value 0.4 is
    // dropped to 0 before the step, giving -0.3 and not 0.1. When both left keys are released
    // while RightArrow is still held, -0.3 likewise snaps to 0 and becomes 0.3.
    const Step steps[] = {
        {{Key::D}, {}, 0.3f, 1},
        {{}, {}, 0.6f, 1},
        {{}, {}, 0.9f, 1},
        {{}, {}, 1.0f, 1},
        {{}, {Key::D}, 0.7f, 0},
        {{}, {}, 0.4f, 0},
        {{Key::LeftArrow}, {}, -0.3f, -1},  // reversal snaps through zero
        {{Key::A}, {}, -0.6f, -1},          // a second key for the same side changes nothing
        {{Key::RightArrow}, {}, -0.3f, 0},  // both sides cancel: gravity
        {{}, {Key::LeftArrow, Key::A}, 0.3f, 1},
        {{}, {Key::RightArrow}, 0.0f, 0},
        {{}, {}, 0.0f, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        for (Key k : steps[i].press) script.Press(k);
        for (Key k : steps[i].release) script.Release(k);
        script.Frames(1, 0.1f);
        EXPECT_NEAR(input.GetAxis("Horizontal"), steps[i].axis, 1e-5f) << "frame " << i;
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), steps[i].raw) << "frame " << i;
        EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    }
}

TEST_F(InputSystemTest, VerticalAxisReadsWAndS) {
    script.Press(Key::W);
    // Each frame adds 3 * 0.05 = 0.15, so ten frames would reach 1.5 and the value is held at 1.
    script.Frames(10, 0.05f);
    EXPECT_NEAR(input.GetAxis("Vertical"), 1.0f, 1e-5f);
    script.Release(Key::W);
    script.Press(Key::DownArrow);
    // Reversing from 1.0 snaps to zero first, then two steps of 0.15 give -0.3; without the snap
    // the result would be 0.7.
    script.Frames(2, 0.05f);
    EXPECT_NEAR(input.GetAxis("Vertical"), -0.3f, 1e-5f);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), -1.0f);
}

// Several moves and scrolls before one frame are summed: (10, -4) and (2, -1) give a delta of (12,
// -5). The axes then report a tenth of that, 1.2 and -0.5, and the raw mouse axis is scaled in the
// same way. The wheel axis uses only the vertical part: 2 + 1 = 3 gives 0.3, and the sideways 5
// has no effect on it.
TEST_F(InputSystemTest, MouseAxesScaleTheFrameDelta) {
    script.MoveMouseBy({10, -4});
    script.MoveMouseBy({2, -1});
    script.Scroll({0, 2});
    script.Scroll({5, 1});
    script.Frames();
    EXPECT_EQ(input.MouseDelta(), glm::vec2(12, -5));
    EXPECT_EQ(input.MousePosition(), glm::vec2(12, -5));
    EXPECT_NEAR(input.GetAxis("Mouse X"), 1.2f, 1e-5f);
    EXPECT_NEAR(input.GetAxis("Mouse Y"), -0.5f, 1e-5f);
    EXPECT_NEAR(input.GetAxisRaw("Mouse X"), 1.2f, 1e-5f);
    EXPECT_NEAR(input.GetAxis("Mouse ScrollWheel"), 0.3f, 1e-5f);

    // A frame without mouse events clears the delta and the wheel, while the position stays.
    script.Frames();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(input.MousePosition(), glm::vec2(12, -5));
}

TEST_F(InputSystemTest, UnknownAxisLogsOncePerName) {
    LogCapture cap;
    EXPECT_EQ(input.GetAxis("Horizonta"), 0.0f);
    EXPECT_EQ(input.GetAxisRaw("Horizonta"), 0.0f);
    EXPECT_EQ(input.GetAxis("horizontal"), 0.0f);
    // Three reads but two errors: GetAxis and GetAxisRaw share the record of names already
    // reported. Names are case-sensitive, so "horizontal" is a second unknown name.
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);
    EXPECT_TRUE(cap.ContainsError("'Horizonta'"));
    EXPECT_TRUE(cap.ContainsError("'horizontal'"));
}

TEST_F(InputSystemTest, VirtualAxesOverrideWhileSet) {
    LogCapture cap;
    script.Press(Key::D);
    input.SetVirtualAxis("Horizontal", -0.5f);
    input.SetVirtualAxis("Steer", 0.25f);
    script.Frames(1, 0.1f);
    EXPECT_EQ(input.GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -0.5f);
    EXPECT_EQ(input.GetAxis("Steer"), 0.25f);

    // Two frames of 0.1 s have run with D held by the next read, so the key value is 0.6; had
    // smoothing paused during the override it would be 0.3.
    input.ClearVirtualAxis("Horizontal");
    input.ClearVirtualAxis("Steer");
    script.Frames(1, 0.1f);
    // The keys kept smoothing underneath the override.
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.6f, 1e-5f);
    // An axis that has been set and then cleared reads 0 without the unknown-axis error, which the
    // zero count below confirms.
    EXPECT_EQ(input.GetAxis("Steer"), 0.0f);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
}

// Per frame: what the finger does before it, then the touches read after it.
struct TouchFrame {
    std::function<void(ScriptedInput&)> script;
    std::vector<Touch> expected;
};

// Compares by index, so the order of touches matters as well as their content. The ASSERT on the
// count leaves this helper early, which keeps the loop from indexing past the end of expected; the
// calling test carries on with its next frame.
void ExpectTouches(const InputSystem& in, const std::vector<Touch>& expected) {
    ASSERT_EQ(in.TouchCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < in.TouchCount(); ++i) {
        const Touch t = in.GetTouch(i);
        const Touch& e = expected[static_cast<size_t>(i)];
        EXPECT_EQ(t.fingerId, e.fingerId) << "touch " << i;
        EXPECT_EQ(t.phase, e.phase) << "touch " << i;
        EXPECT_EQ(t.position, e.position) << "touch " << i;
        EXPECT_EQ(t.deltaPosition, e.deltaPosition) << "touch " << i;
        EXPECT_EQ(t.tapCount, e.tapCount) << "touch " << i;
    }
}

TEST_F(InputSystemTest, TouchPhaseSequence) {
    using P = TouchPhase;
    auto none = [](ScriptedInput&) {};
    // Touch values are listed as finger, position, delta, phase, tap count. In the third frame
    // finger 1 goes from (10, 10) through (13, 10) to (15, 12), reported as one Moved touch with
    // delta (5, 2). An ended or cancelled touch stays in the list for one frame at its last
    // position, then disappears.
    const std::vector<TouchFrame> frames = {
        {[](ScriptedInput& s) { s.TouchBegin(1, {10, 10}); }, {{1, {10, 10}, {0, 0}, P::Began, 1}}},
        {none, {{1, {10, 10}, {0, 0}, P::Stationary, 1}}},
        {[](ScriptedInput& s) {
             s.TouchMove(1, {13, 10});
             s.TouchMove(1, {15, 12});
             s.TouchBegin(2, {200, 200});
             s.TouchMove(2, {201, 200});  // moving in the Began frame keeps Began
         },
         {{1, {15, 12}, {5, 2}, P::Moved, 1}, {2, {201, 200}, {1, 0}, P::Began, 1}}},
        {[](ScriptedInput& s) { s.TouchEnd(1); }, {{1, {15, 12}, {0, 0}, P::Ended, 1}, {2, {201, 200}, {0, 0}, P::Stationary, 1}}},
        {[](ScriptedInput& s) { s.TouchCancel(2); }, {{2, {201, 200}, {0, 0}, P::Canceled, 1}}},
        {none, {}},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        frames[f].script(script);
        script.Frames();
        ExpectTouches(input, frames[f].expected);
    }
}

TEST_F(InputSystemTest, TouchDownAndUpBetweenFramesShowsBothPhases) {
    using P = TouchPhase;
    script.TouchTap(4, {50, 50});
    script.TouchTap(4, {52, 50});  // same finger again: a second tap two frames later
    // The four events are queued before frame 0 but take one frame each, since a finger shows one
    // phase per frame. The second tap lands 2 units away soon after the first, so its count is 2
    // in both phases.
    const std::vector<std::vector<Touch>> expected = {
        {{4, {50, 50}, {0, 0}, P::Began, 1}},
        {{4, {50, 50}, {0, 0}, P::Ended, 1}},
        {{4, {52, 50}, {0, 0}, P::Began, 2}},
        {{4, {52, 50}, {0, 0}, P::Ended, 2}},
        {},
    };
    for (size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        script.Frames();
        ExpectTouches(input, expected[f]);
    }
}

TEST_F(InputSystemTest, TapCountResetsWhenTapsAreFarApartInTimeOrSpace) {
    struct Case {
        const char* name;
        float waitSeconds;
        glm::vec2 second;
        int tapCount;
    };
    const Case cases[] = {
        {"quick and close", 0.2f, {105, 100}, 2},
        {"too late", 0.8f, {100, 100}, 1},
        {"too far", 0.1f, {300, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputSystem in;
        // A separate system and driver per case keep one case's taps from counting towards the
        // next.
        ScriptedInput s(in);
        s.TouchTap(0, {100, 100});
        // Two frames let the first tap show Began and then Ended, so the wait starts after the
        // finger is up.
        s.Frames(2, 0.05f);
        // One long frame stands in for the pause. With the 0.05 s frame that follows, the second
        // tap begins 0.25, 0.85 or 0.15 s after the first one ended.
        in.BeginFrame(c.waitSeconds);
        s.TouchTap(0, c.second);
        s.Frames(1, 0.05f);
        ASSERT_EQ(in.TouchCount(), 1);
        EXPECT_EQ(in.GetTouch(0).tapCount, c.tapCount);
    }
}

TEST_F(InputSystemTest, GetTouchOutOfRangeLogsAndReturnsIdle) {
    LogCapture cap;
    // No touch exists yet, so index 0 is already out of range. The returned value has finger -1
    // and phase Canceled, so a caller can't take it for an active finger.
    const Touch t = input.GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(cap.ContainsError("touch index 0"));
}

TEST_F(InputSystemTest, TextInputLastsOneFrame) {
    script.Type("a");
    // Two bytes of UTF-8 for one character; pieces typed in the same frame are joined in order
    // with their bytes unchanged.
    script.Type("\xC3\xA9");  // é
    script.Frames();
    EXPECT_EQ(input.InputString(), "a\xC3\xA9");
    script.Frames();
    EXPECT_EQ(input.InputString(), "");
    script.Type("b");
    script.Frames();
    EXPECT_EQ(input.InputString(), "b");
}

TEST_F(InputSystemTest, VirtualButtonTapBetweenFramesIsSeen) {
    // Virtual buttons put off the release as keys do: set and cleared before one frame, the button
    // still reads down in that frame and up in the next.
    input.SetVirtualButton("jump", true);
    input.SetVirtualButton("jump", false);
    script.Frames();
    EXPECT_TRUE(input.GetVirtualButtonDown("jump"));
    EXPECT_TRUE(input.GetVirtualButton("jump"));
    script.Frames();
    EXPECT_TRUE(input.GetVirtualButtonUp("jump"));
    EXPECT_FALSE(input.GetVirtualButton("jump"));
    EXPECT_FALSE(input.GetVirtualButton("never set"));
}

}  // namespace
}  // namespace engine
