/*
 * Drives AnimatorRuntime by hand with chosen time steps and checks its state, events and warnings.
 * Most controllers are inline JSON passed through Load, which also fails a test whose JSON logs an
 * error. The tests then set parameters, call Update and read back the current state, normalized
 * time and the events handed out by TakeEvents. They share one timing rule: an update first
 * advances the current state, then takes a transition, and the state it enters stays at time 0
 * until the following update. Frame counts in the expectations therefore include one update for
 * entering a state.
 */
#include "engine/anim/animator_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/log.hpp"

namespace engine {
namespace {

// Parses under its own LogCapture, so entries logged while loading are checked here and not mixed
// with those a test captures later. The checks are EXPECTs, so a failed load still returns the
// null pointer and the calling test goes on with it.
std::shared_ptr<const AnimatorController> Load(std::string_view json) {
    LogCapture cap;
    auto controller = AnimatorController::LoadFromJson(json, "test.controller");
    EXPECT_TRUE(controller);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0) << (cap.Entries().empty() ? "" : cap.Entries().front().text);
    return controller;
}

std::vector<std::string> Names(const std::vector<AnimationEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.functionName);
    return out;
}

// Counts matches instead of asking whether one exists, because the callers need to tell a warning
// given once from a repeated one.
int CountWarnings(const LogCapture& cap, std::string_view fragment) {
    int n = 0;
    for (const auto& e : cap.Entries()) {
        if (e.level == LogLevel::Warning && e.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

// A bolt: idles until told to unscrew, then plays a one-shot with an end event.
constexpr std::string_view kBolt = R"({
  "parameters": [ { "name": "Unscrew", "type": "Trigger" } ],
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "clip": "bolt_idle", "length": 1.0, "loop": true },
    { "name": "Unscrewing", "clip": "bolt_unscrew", "length": 0.5,
      "events": [ { "time": 0.0, "function": "OnStart" },
                  { "time": "end", "function": "OnUnscrewed", "string": "bolt_m8" } ] }
  ],
  "transitions": [
    { "from": "Idle", "to": "Unscrewing", "conditions": [ { "parameter": "Unscrew", "mode": "If" } ] }
  ]
})";

TEST(AnimatorRuntime, TriggerMovesToNextStateAndItsEndEventIsReportedOnce) {
    AnimatorRuntime anim(Load(kBolt));
    ASSERT_TRUE(anim.IsName("Idle"));
    anim.SetTrigger("Unscrew");
    // Idle advances first, then the trigger moves the runtime to Unscrewing at time 0. This update
    // adds nothing to the new state's time, so frame 1 of the loop below is its first advance.
    anim.Update(0.125f);
    EXPECT_TRUE(anim.IsName("Unscrewing"));
    EXPECT_FALSE(anim.GetBool("Unscrew")) << "the firing transition consumes its trigger";

    std::vector<AnimationEvent> all;
    int endUpdate = -1;
    // Four updates of 0.125 s reach the 0.5 s end. The other sixteen would expose an end event
    // that repeats while the last frame is held.
    for (int frame = 1; frame <= 20; ++frame) {
        anim.Update(0.125f);
        // Taking the events empties the queue, so an event seen in one pass of this loop is not
        // seen again in the next.
        for (auto& e : anim.TakeEvents()) {
            if (e.functionName == "OnUnscrewed") endUpdate = frame;
            all.push_back(std::move(e));
        }
    }
    ASSERT_EQ(Names(all), (std::vector<std::string>{"OnStart", "OnUnscrewed"}));
    EXPECT_EQ(endUpdate, 4) << "0.5 s clip at 0.125 s per update";
    EXPECT_EQ(std::get<std::string>(all[1].argument), "bolt_m8");
    EXPECT_EQ(all[1].stateName, "Unscrewing");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 1.0f) << "a one-shot holds its last frame";
    EXPECT_TRUE(anim.IsName("Unscrewing"));
}

// The trigger and the bool are set during game code; the animator update of
// the same frame acts on them. The new state starts at time 0 there and its
// time (and events at 0) begin with the next update.
TEST(AnimatorRuntime, FrameRuleTriggerActsAtThatFramesUpdateAndNewStateAdvancesFromTheNext) {
    AnimatorRuntime anim(Load(kBolt));
    anim.Update(0.25f);  // frame 1: idling
    (void)anim.TakeEvents();

    // Frame 2, game update:
    anim.SetTrigger("Unscrew");
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    EXPECT_TRUE(anim.GetBool("Unscrew"));
    // Frame 2, animator update:
    anim.Update(0.25f);
    EXPECT_EQ(anim.CurrentStateName(), "Unscrewing");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.0f);
    EXPECT_TRUE(anim.TakeEvents().empty()) << "the new state's time-0 event waits for its first advance";

    // Frame 3:
    anim.Update(0.25f);
    // 0.25 s of a 0.5 s clip gives 0.5. This first advance starts at 0 and includes its starting
    // point, which is why OnStart is reported here.
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.5f);
    EXPECT_EQ(Names(anim.TakeEvents()), (std::vector<std::string>{"OnStart"}));
}

TEST(AnimatorRuntime, ExitTimeOnOneShotLeavesOnTheUpdateThatReachesIt) {
    AnimatorRuntime anim(Load(R"({
      "defaultState": "Opening",
      "states": [ { "name": "Opening", "clip": "door_open", "length": 2.0 },
                  { "name": "Open", "clip": "door_open_idle", "length": 1.0, "loop": true } ],
      "transitions": [ { "from": "Opening", "to": "Open", "hasExitTime": true, "exitTime": 0.75 } ]
    })"));
    // The exit point is 0.75 of 2.0 s, which is 1.5 s or six updates of 0.25 s. Five updates give
    // 1.25 / 2.0 = 0.625, still short of it.
    for (int frame = 1; frame <= 5; ++frame) {
        anim.Update(0.25f);
        ASSERT_TRUE(anim.IsName("Opening")) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.625f);
    // The sixth update lands exactly on 0.75. Reaching the exit time is enough, it need not be
    // passed, and the transition is taken in the same update that gets there.
    anim.Update(0.25f);
    EXPECT_TRUE(anim.IsName("Open"));
}

// On a loop an exit time below 1 is a point in each pass: a condition that
// turns true after the point waits for the next pass.
TEST(AnimatorRuntime, ExitTimeOnLoopFiresWhenCrossedInALaterPass) {
    // The transition gives an exitTime without hasExitTime, and the value alone is enough to make
    // it wait. Its condition names no mode, which for a Bool means it holds when the value is
    // true.
    AnimatorRuntime anim(Load(R"({
      "parameters": [ { "name": "Done", "type": "Bool" } ],
      "states": [ { "name": "Spin", "clip": "wrench_spin", "length": 1.0, "loop": true },
                  { "name": "Stop", "clip": "wrench_stop", "length": 1.0 } ],
      "transitions": [ { "from": "Spin", "to": "Stop", "exitTime": 0.5,
                         "conditions": [ { "parameter": "Done" } ] } ]
    })"));
    for (int frame = 0; frame < 3; ++frame) anim.Update(0.25f);  // normalized 0.75
    // The pass is already at 0.75, beyond the exit point at 0.5, so the transition has to wait
    // until the running time crosses 1.5.
    anim.SetBool("Done", true);
    anim.Update(0.25f);  // 1.0
    anim.Update(0.25f);  // 1.25
    EXPECT_TRUE(anim.IsName("Spin"));
    anim.Update(0.25f);  // 1.5: crosses the exit point of the second pass
    EXPECT_TRUE(anim.IsName("Stop"));
}

TEST(AnimatorRuntime, TriggerWaitsForExitTimeBeforeBeingConsumed) {
    AnimatorRuntime anim(Load(R"({
      "parameters": [ { "name": "Next", "type": "Trigger" } ],
      "states": [ { "name": "A", "clip": "a", "length": 1.0 }, { "name": "B", "clip": "b", "length": 1.0 } ],
      "transitions": [ { "from": "A", "to": "B", "exitTime": 1.0, "conditions": [ { "parameter": "Next" } ] } ]
    })"));
    // The condition holds from the start, but the exit time is not met until the second
    // half-second update. A trigger cleared as soon as it was tested would be lost by then and the
    // state would never be left.
    anim.SetTrigger("Next");
    anim.Update(0.5f);
    EXPECT_TRUE(anim.IsName("A"));
    EXPECT_TRUE(anim.GetBool("Next")) << "not consumed by a transition that did not fire";
    anim.Update(0.5f);
    EXPECT_TRUE(anim.IsName("B"));
    EXPECT_FALSE(anim.GetBool("Next"));
}

// The Any State entries apply whatever state is current. Hit keeps the default for re-entering
// itself, while Grab forbids it. Parameters and states are separate sets of names, so "Hit" and
// "Grab" can each be both.
constexpr std::string_view kHands = R"({
  "parameters": [ { "name": "Hit", "type": "Trigger" }, { "name": "Hold", "type": "Bool" },
                  { "name": "Grab", "type": "Bool" } ],
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "clip": "hands_idle", "length": 1.0, "loop": true },
    { "name": "Holding", "clip": "hands_hold", "length": 1.0, "loop": true },
    { "name": "Hit", "clip": "hands_hit", "length": 0.5 },
    { "name": "Grab", "clip": "hands_grab", "length": 1.0, "loop": true },
    { "name": "Regrab", "clip": "hands_grab", "length": 1.0, "loop": true }
  ],
  "transitions": [
    { "from": "Any State", "to": "Hit", "conditions": [ { "parameter": "Hit", "mode": "If" } ] },
    { "from": "Any State", "to": "Grab", "canTransitionToSelf": false,
      "conditions": [ { "parameter": "Grab", "mode": "If" } ] },
    { "from": "Idle", "to": "Holding", "conditions": [ { "parameter": "Hold", "mode": "If" } ] },
    { "from": "Holding", "to": "Idle", "conditions": [ { "parameter": "Hold", "mode": "IfNot" } ] },
    { "from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1.0 }
  ]
})";

TEST(AnimatorRuntime, AnyStateTransitionWinsOverTheStatesOwnAndReachesFromAnywhere) {
    AnimatorRuntime anim(Load(kHands));
    anim.SetBool("Hold", true);
    // Two transitions are possible in the same update. If the state's own were tried first, the
    // result would be Holding.
    anim.SetTrigger("Hit");  // both Idle->Holding and Any->Hit hold
    anim.Update(0.1f);
    EXPECT_TRUE(anim.IsName("Hit"));

    // Hit lasts 0.5 s, so about five updates finish it, and the way through Idle to Holding takes
    // further ones. Ten leave room for rounding in the sums of 0.1. Hold is still true, and the
    // consumed trigger cannot pull the runtime back into Hit.
    for (int i = 0; i < 10; ++i) anim.Update(0.1f);  // Hit ends -> Idle -> Holding
    EXPECT_TRUE(anim.IsName("Holding"));
    anim.SetTrigger("Hit");
    anim.Update(0.1f);
    EXPECT_TRUE(anim.IsName("Hit")) << "from a state other than the one it was first taken from";
}

TEST(AnimatorRuntime, AnyStateTransitionToSelfRestartsOnlyWhenAllowed) {
    // Grab may not re-enter itself: while the bool stays on it keeps playing.
    AnimatorRuntime anim(Load(kHands));
    anim.SetBool("Grab", true);
    anim.Update(0.25f);
    ASSERT_TRUE(anim.IsName("Grab"));
    // Grab was entered at 0, so two updates give 0.5. If the transition could re-enter its own
    // state, the bool that is still true would restart it on each update and the time would stay
    // at 0.
    anim.Update(0.25f);
    anim.Update(0.25f);
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.5f);

    // The trigger transition may: every Hit restarts the hit.
    anim.SetBool("Grab", false);
    // Grab has to be off first. Its Any State transition would otherwise hold again as soon as the
    // runtime had moved to Hit.
    anim.SetTrigger("Hit");
    anim.Update(0.1f);
    anim.Update(0.1f);
    ASSERT_TRUE(anim.IsName("Hit"));
    // The hit is at 0.1 / 0.5 = 0.2 by now. Without a restart the next update would bring it to
    // 0.4, so a time of 0 shows that the state was entered afresh.
    anim.SetTrigger("Hit");
    anim.Update(0.1f);
    EXPECT_TRUE(anim.IsName("Hit"));
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.0f);
}

TEST(AnimatorRuntime, ConditionModesAgainstThresholds) {
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        float value;  // bools: nonzero is true
        bool fires;
    };
    // Each mode is tested on both sides of its decision. Greater and Less are strict, so a value
    // equal to the threshold does not fire. 0.5 and the small integers are exact as floats, which
    // makes the equality cases reliable. The Bool rows pass a threshold of 0 that plays no part in
    // the result.
    const Case cases[] = {
        {"Bool", "If", 0, 1, true},           {"Bool", "If", 0, 0, false},
        {"Bool", "IfNot", 0, 0, true},        {"Bool", "IfNot", 0, 1, false},
        {"Float", "Greater", 0.5f, 0.6f, true}, {"Float", "Greater", 0.5f, 0.5f, false},
        {"Float", "Less", 0.5f, 0.4f, true},  {"Float", "Less", 0.5f, 0.5f, false},
        {"Int", "Greater", 2, 3, true},       {"Int", "Greater", 2, 2, false},
        {"Int", "Less", 2, 1, true},          {"Int", "Less", 2, 2, false},
        {"Int", "Equals", 2, 2, true},        {"Int", "Equals", 2, 3, false},
        {"Int", "NotEqual", 2, 3, true},      {"Int", "NotEqual", 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} {} with {}", c.type, c.mode, c.threshold, c.value));
        // The doubled braces are fmt escapes for literal JSON braces, and the three single pairs
        // take the type, mode and threshold. With no defaultState given, the first state listed is
        // the starting one.
        AnimatorRuntime anim(Load(fmt::format(R"({{
          "parameters": [ {{ "name": "P", "type": "{}" }} ],
          "states": [ {{ "name": "A", "length": 1 }}, {{ "name": "B", "length": 1 }} ],
          "transitions": [ {{ "from": "A", "to": "B",
                              "conditions": [ {{ "parameter": "P", "mode": "{}", "threshold": {} }} ] }} ]
        }})",
                                              c.type, c.mode, c.threshold)));
        // A std::string makes the comparisons below compare text. Comparing the const char* with a
        // literal would compare addresses.
        const std::string type = c.type;
        if (type == "Bool") anim.SetBool("P", c.value != 0);
        if (type == "Float") anim.SetFloat("P", c.value);
        if (type == "Int") anim.SetInteger("P", static_cast<int>(c.value));
        anim.Update(0.1f);
        EXPECT_EQ(anim.IsName("B"), c.fires);
    }
}

TEST(AnimatorRuntime, EveryConditionMustHold) {
    AnimatorRuntime anim(Load(R"({
      "parameters": [ { "name": "Lifted", "type": "Bool" }, { "name": "Height", "type": "Float" } ],
      "states": [ { "name": "Down", "length": 1 }, { "name": "Up", "length": 1 } ],
      "transitions": [ { "from": "Down", "to": "Up", "conditions": [
          { "parameter": "Lifted", "mode": "If" }, { "parameter": "Height", "mode": "Greater", "threshold": 1.5 } ] } ]
    })"));
    // One of the two conditions holds while Height is still at its initial value, so the state
    // must not change. Raising Height to 1.8, above 1.5, completes the pair.
    anim.SetBool("Lifted", true);
    anim.Update(0.1f);
    EXPECT_TRUE(anim.IsName("Down"));
    anim.SetFloat("Height", 1.8f);
    anim.Update(0.1f);
    EXPECT_TRUE(anim.IsName("Up"));
}

// Content may name a clip that was never made: the state must still end so
// that game code waiting on it moves on.
TEST(AnimatorRuntime, StateWithMissingClipEndsAtOnce) {
    LogCapture cap;
    // The states give no length, so each is looked up by clip name through the callback. An empty
    // optional means the clip is unknown, which logs a warning and gives the state length 0. The
    // load is done directly because the test needs that callback.
    auto controller = AnimatorController::LoadFromJson(R"({
      "states": [
        { "name": "Idle", "clip": "bolt_idle", "loop": true },
        { "name": "Unscrewing", "clip": "bolt_unscrew_missing",
          "events": [ { "time": 0.8, "function": "OnHalfway" }, { "time": "end", "function": "OnUnscrewed" } ] },
        { "name": "Gone", "clip": "bolt_gone" }
      ],
      "transitions": [ { "from": "Unscrewing", "to": "Gone", "hasExitTime": true, "exitTime": 1.0 } ]
    })",
                                                       "bolt.controller", [](std::string_view clip) -> std::optional<float> {
                                                           if (clip == "bolt_idle" || clip == "bolt_gone") return 1.0f;
                                                           return std::nullopt;
                                                       });
    EXPECT_TRUE(cap.ContainsWarning("bolt_unscrew_missing"));
    AnimatorRuntime anim(controller);
    // With length 0 there is no time to divide by, so the state counts as finished, at normalized
    // time 1, from the moment it becomes current.
    anim.Play("Unscrewing");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(anim.CurrentStateLength(), 0.0f);

    int frames = 0;
    // The loop body must not run at all. The limit of 1000 turns a state that never finishes into
    // a failed check instead of a hung test.
    while (anim.NormalizedTime() < 1.0f && frames < 1000) {  // the game's "wait until finished"
        anim.Update(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 0);

    // The exit time of 1.0 is already met, so one update both queues the state's events and leaves
    // it.
    anim.Update(1.0f / 60.0f);
    EXPECT_TRUE(anim.IsName("Gone"));
    // This update runs in Gone before the events are taken. It shows that queued events survive a
    // change of state and that the state left behind adds no second copies.
    anim.Update(1.0f / 60.0f);
    EXPECT_EQ(Names(anim.TakeEvents()), (std::vector<std::string>{"OnHalfway", "OnUnscrewed"}))
        << "every event fires, once";
}

TEST(AnimatorRuntime, LoopEventsFireEveryPassInOrder) {
    // The events are listed out of time order on purpose, since they must fire by time and not by
    // position in the file. At a pass boundary the end event of the old pass comes before the time
    // 0 event of the new one.
    AnimatorRuntime anim(Load(R"({
      "states": [ { "name": "Ratchet", "clip": "ratchet", "length": 1.0, "loop": true, "events": [
          { "time": "end", "function": "Cycle" }, { "time": 0.25, "function": "Click", "int": 1 },
          { "time": 0, "function": "Begin" } ] } ]
    })"));
    std::vector<std::string> fired;
    // The 1.5 s cover Begin at 0, Click at 0.25, Cycle and Begin at 1.0, and Click at 1.25. The
    // normalized time keeps counting to 1.5 while the clip time wraps to 0.5.
    for (int frame = 0; frame < 12; ++frame) {  // 1.5 s
        anim.Update(0.125f);
        for (const auto& name : Names(anim.TakeEvents())) fired.push_back(name);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"Begin", "Click", "Cycle", "Begin", "Click"}));
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 1.5f) << "loops count up";
    EXPECT_FLOAT_EQ(anim.CurrentClipTime(), 0.5f);

    // Running from 1.5 to 3.5 crosses the boundaries at 2 and 3. Events of passes skipped within
    // one step must still be reported, in order, so the three names appear twice.
    anim.Update(2.0f);  // one long frame over two pass boundaries
    EXPECT_EQ(Names(anim.TakeEvents()),
              (std::vector<std::string>{"Cycle", "Begin", "Click", "Cycle", "Begin", "Click"}));
}

TEST(AnimatorRuntime, DampedFloatConvergesWithoutOvershoot) {
    AnimatorRuntime anim(Load(R"({ "parameters": [ { "name": "Speed", "type": "Float" } ],
                                   "states": [ { "name": "Walk", "length": 1 } ] })"));
    const float dt = 1.0f / 60.0f;
    // The damped form moves the value part of the way to the target on each call. The arguments
    // after the target are the damp time and the time step, so the caller has to repeat the call
    // every frame for the value to arrive.
    anim.SetFloat("Speed", 1.0f, 0.2f, dt);
    const float first = anim.GetFloat("Speed");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.2f);
    float previous = first;
    // 120 more calls cover 2 s, ten times the damp time. The value may not fall back or exceed 1.0
    // at any step, and it must end within 0.001 of the target.
    for (int frame = 0; frame < 120; ++frame) {
        anim.SetFloat("Speed", 1.0f, 0.2f, dt);
        const float now = anim.GetFloat("Speed");
        ASSERT_GE(now, previous);
        ASSERT_LE(now, 1.0f);
        previous = now;
    }
    EXPECT_NEAR(previous, 1.0f, 1e-3f);

    anim.SetFloat("Speed", -2.0f);  // a plain set jumps and forgets the velocity
    EXPECT_FLOAT_EQ(anim.GetFloat("Speed"), -2.0f);
    anim.SetFloat("Speed", 5.0f, 0.0f, dt);
    EXPECT_FLOAT_EQ(anim.GetFloat("Speed"), 5.0f) << "no damp time means no damping";
}

TEST(AnimatorRuntime, UnknownParameterWarnsOncePerNameAndDoesNothing) {
    auto controller = Load(kHands);
    LogCapture cap;
    AnimatorRuntime first(controller);
    // Two runtimes on one controller show that the warning is limited per name across both of
    // them, not per instance.
    AnimatorRuntime second(controller);
    // Four calls use the unknown name, as float, trigger and bool and from both runtimes, yet one
    // warning is expected in total. The second misspelt name then gets a warning of its own.
    first.SetFloat("Hiit", 1.0f);
    first.SetTrigger("Hiit");
    EXPECT_FALSE(first.GetBool("Hiit"));
    second.SetTrigger("Hiit");
    EXPECT_EQ(CountWarnings(cap, "Parameter 'Hiit' does not exist."), 1);
    first.SetBool("Hodl", true);
    EXPECT_EQ(CountWarnings(cap, "Parameter 'Hodl' does not exist."), 1);

    // A write of the wrong type is dropped, not converted. If 1.0 had turned Hold on, the update
    // below would move Idle to Holding.
    first.SetFloat("Hold", 1.0f);  // right name, wrong type
    EXPECT_TRUE(cap.ContainsWarning("Parameter 'Hold' is a Bool parameter, not a Float."));
    EXPECT_FALSE(first.GetBool("Hold"));
    first.Update(0.1f);
    EXPECT_TRUE(first.IsName("Idle"));
}

TEST(AnimatorRuntime, HashOverloadsReachTheSameParameters) {
    AnimatorRuntime anim(Load(kHands));
    const int hold = AnimatorRuntime::StringToHash("Hold");
    // The name is joined at run time, so an equal result shows that the hash depends on the
    // characters and not on where the string is stored.
    EXPECT_EQ(hold, AnimatorRuntime::StringToHash(std::string("Ho") + "ld"));
    EXPECT_NE(hold, AnimatorRuntime::StringToHash("Hit"));
    anim.SetBool(hold, true);
    EXPECT_TRUE(anim.GetBool("Hold"));
    anim.SetTrigger(AnimatorRuntime::StringToHash("Hit"));
    EXPECT_TRUE(anim.GetBool("Hit"));
    anim.ResetTrigger(AnimatorRuntime::StringToHash("Hit"));
    EXPECT_FALSE(anim.GetBool("Hit"));

    LogCapture cap;
    // A hash cannot be turned back into a name, so the warning prints the number itself after a
    // '#'.
    anim.SetBool(12345, true);
    EXPECT_TRUE(cap.ContainsWarning("Parameter '#12345' does not exist."));
}

TEST(AnimatorRuntime, PlayAndCrossFadeSwitchAtOnce) {
    AnimatorRuntime anim(Load(R"({
      "states": [ { "name": "Idle", "clip": "hands_idle", "length": 1.0, "loop": true },
                  { "name": "Holding", "clip": "hands_hold", "length": 1.0, "loop": true },
                  { "name": "Hit", "clip": "hands_hit", "length": 0.5 } ]
    })"));
    // The second argument is a normalized start time. The state changes inside the call, without
    // waiting for an update.
    anim.Play("Holding", 0.5f);
    EXPECT_TRUE(anim.IsName("Holding"));
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.5f);
    EXPECT_FALSE(anim.IsInTransition());

    {
        LogCapture cap;
        // An unknown state name warns and leaves the current state as it was.
        anim.Play("Dance");
        EXPECT_TRUE(cap.ContainsWarning("Dance"));
        EXPECT_TRUE(anim.IsName("Holding"));
    }

    // Brings Holding from 0.5 to 0.75, so that the next update takes it exactly to its loop
    // boundary during the fade.
    anim.Update(0.25f);
    anim.CrossFade("Idle", 0.5f);
    EXPECT_TRUE(anim.IsName("Idle")) << "logic switches at once; only the pose fades";
    ASSERT_TRUE(anim.IsInTransition());
    // 0.25 s into a fade of 0.5 s gives a weight of 0.5. The state being left keeps advancing
    // while it fades, from 0.75 to 1.0, and its clip time wraps.
    anim.Update(0.25f);
    ASSERT_TRUE(anim.Fade().has_value());
    EXPECT_EQ(anim.Fade()->from->name, "Holding");
    EXPECT_FLOAT_EQ(anim.Fade()->weight, 0.5f);
    EXPECT_FLOAT_EQ(anim.Fade()->fromClipTime, 0.0f) << "1.0 wraps to the start of the loop";
    anim.Update(0.25f);
    EXPECT_FALSE(anim.IsInTransition());

    anim.CrossFade("Hit", 0.0f);
    EXPECT_FALSE(anim.IsInTransition()) << "a zero-time cross-fade is Play";
}

TEST(AnimatorRuntime, SpeedsScaleTimeAndDisabledAnimatorStandsStill) {
    AnimatorRuntime anim(Load(R"({
      "states": [ { "name": "Lift", "clip": "lift_up", "length": 4.0, "speed": 0.5,
                    "events": [ { "time": 1.0, "function": "OnClick" } ] } ]
    })"));
    // The state's own speed of 0.5 and the runtime's speed multiply. 0.5 * 2 plays at normal rate
    // and the length reads 4 s, while 0.5 * 1 plays at half rate and it reads 8 s.
    anim.SetSpeed(2.0f);
    EXPECT_FLOAT_EQ(anim.CurrentStateLength(), 4.0f);
    anim.SetSpeed(1.0f);
    EXPECT_FLOAT_EQ(anim.CurrentStateLength(), 8.0f);
    anim.Update(1.0f);
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.125f);

    // Ten seconds would run past the event and the end of the clip. None of that time may be made
    // up once the runtime is enabled again.
    anim.SetEnabled(false);
    anim.Update(10.0f);
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.125f);
    EXPECT_TRUE(anim.TakeEvents().empty());
    anim.SetEnabled(true);
    // Two seconds at half speed put the clip at 1.0 s, a normalized 0.25, and the event fires
    // there. Numeric event times are thus seconds within the clip, not fractions of its length.
    anim.Update(1.0f);
    EXPECT_EQ(Names(anim.TakeEvents()), (std::vector<std::string>{"OnClick"}));
}

TEST(AnimatorRuntime, NegativeSpeedPlaysBackToTheStart) {
    AnimatorRuntime anim(Load(R"({
      "states": [ { "name": "Gate", "clip": "gate_open", "length": 2.0,
                    "events": [ { "time": 0.5, "function": "OnLatch" } ] } ]
    })"));
    // Starts at the end of the clip, because a negative speed needs time to run back through.
    anim.Play("Gate", 1.0f);
    anim.SetSpeed(-1.0f);
    // The clip goes from 2.0 s back to 1.0 s, a normalized 0.5. The event sits at 0.5 s and has
    // not been reached yet.
    anim.Update(1.0f);
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.5f);
    EXPECT_TRUE(anim.TakeEvents().empty());
    // The step is longer than what remains, so the time stops at 0 instead of going negative. The
    // event passed on the way is still reported.
    anim.Update(5.0f);
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.0f);
    EXPECT_EQ(Names(anim.TakeEvents()), (std::vector<std::string>{"OnLatch"}));
}

TEST(AnimatorRuntime, LayersRunTheirOwnStatesOnSharedParameters) {
    // Body has no defaultState and starts in its first state, Idle. Face names Calm, which must
    // win over Wince although Wince is listed first.
    AnimatorRuntime anim(Load(R"({
      "parameters": [ { "name": "Hit", "type": "Trigger" }, { "name": "Busy", "type": "Bool" } ],
      "layers": [
        { "name": "Body", "states": [ { "name": "Idle", "length": 1, "loop": true },
                                      { "name": "Busy", "length": 1, "loop": true } ],
          "transitions": [ { "from": "Idle", "to": "Busy", "conditions": [ { "parameter": "Busy" } ] } ] },
        { "name": "Face", "defaultState": "Calm",
          "states": [ { "name": "Wince", "length": 0.5 }, { "name": "Calm", "length": 2, "loop": true } ],
          "transitions": [ { "from": "Calm", "to": "Wince", "conditions": [ { "parameter": "Busy" } ] } ] }
      ]
    })"));
    ASSERT_EQ(anim.LayerCount(), 2);
    EXPECT_EQ(anim.CurrentStateName(1), "Calm");
    // One bool satisfies a condition in each layer, so a single update moves both.
    anim.SetBool("Busy", true);
    anim.Update(0.5f);
    EXPECT_EQ(anim.CurrentStateName(0), "Busy");
    EXPECT_EQ(anim.CurrentStateName(1), "Wince");
    // A layer index out of range gives an empty name, not an error.
    EXPECT_EQ(anim.CurrentStateName(7), "");
}

TEST(AnimatorRuntime, NullControllerIsInert) {
    LogCapture cap;
    AnimatorRuntime anim(nullptr);
    // The constructor gives the one warning. The calls below do nothing and add no more, so an
    // object without a controller does not flood the log.
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
    anim.SetTrigger("Hit");
    anim.Play("Idle");
    anim.Update(1.0f);
    EXPECT_EQ(anim.CurrentStateName(), "");
    EXPECT_EQ(anim.NormalizedTime(), 0.0f);
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
