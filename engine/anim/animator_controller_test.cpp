/*
 * Feeds controller JSON to AnimatorController::LoadFromJson and checks both the object that comes
 * back and the messages logged on the way. The tests start a LogCapture before loading, so errors
 * and warnings raised during the parse can be counted and searched. Where loading should succeed,
 * they look at parameters, layers, states, events and transitions directly. Some also hand the
 * controller to an AnimatorRuntime, set parameters and call Update, which shows that what was
 * loaded really drives a state machine. The last test takes its JSON from the README, so the
 * documentation is held to the same standard.
 */
#include "engine/anim/animator_controller.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animator_state.hpp"
#include "engine/anim/transform_animation.hpp"
#include "engine/base/log.hpp"

namespace engine {
namespace {

// The JSON is out of order on purpose: Hit is listed before Idle although Idle is the default, and
// the events are not sorted. A loader that merely kept file order or picked the first state would
// fail. "Hit" names both a parameter and a state, which must not clash.
TEST(AnimatorController, LoadsEveryField) {
    LogCapture cap;
    auto c = AnimatorController::LoadFromJson(R"({
      "parameters": [
        { "name": "Speed", "type": "Float", "default": 0.5 },
        { "name": "Gear", "type": "Int", "default": 2 },
        { "name": "Held", "type": "Bool", "default": true },
        { "name": "Hit", "type": "Trigger" }
      ],
      "defaultState": "Idle",
      "states": [
        { "name": "Hit", "clip": "hands_hit", "length": 0.8, "speed": 1.5, "events": [
            { "time": "end", "function": "OnHitDone" },
            { "time": 0.2, "function": "OnImpact", "float": 0.75 },
            { "time": 2.0, "function": "OnLate", "int": 3 },
            { "time": 0.1, "function": "PlaySound", "string": "wrench_hit" } ] },
        { "name": "Idle", "clip": "hands_idle", "length": 2.0, "loop": true }
      ],
      "transitions": [
        { "from": "Any State", "to": "Hit", "duration": 0.1, "offset": 0.25, "canTransitionToSelf": false,
          "conditions": [ { "parameter": "Hit" } ] },
        { "from": "Hit", "to": "Idle", "exitTime": 0.9,
          "conditions": [ { "parameter": "Gear", "mode": "NotEqual", "threshold": 0 } ] }
      ]
    })",
                                              "hands.controller");
    ASSERT_TRUE(c);
    // The event at 2.0 lies past the 0.8 second clip, yet it costs only a warning: it is kept and
    // clamped, not dropped like a bad element.
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    EXPECT_TRUE(cap.ContainsWarning("OnLate")) << "an event past the clip end is reported";
    EXPECT_EQ(c->Name(), "hands.controller");

    ASSERT_EQ(c->Parameters().size(), 4u);
    EXPECT_EQ(c->Parameters()[0].defaultFloat, 0.5f);
    EXPECT_EQ(c->Parameters()[1].type, AnimatorParameterType::Int);
    EXPECT_EQ(c->Parameters()[1].defaultInt, 2);
    EXPECT_TRUE(c->Parameters()[2].defaultBool);
    EXPECT_EQ(c->Parameters()[3].type, AnimatorParameterType::Trigger);
    // Parameters keep their file order, so Gear, the second one listed, is found at index 1.
    EXPECT_EQ(c->FindParameterByHash(AnimatorHash("Gear")), 1);

    // The text has no list of layers; states and transitions at the top level form a single layer.
    ASSERT_EQ(c->Layers().size(), 1u);
    const AnimatorLayer& layer = c->Layers()[0];
    // Idle is the second state, so the index is 1. The fallback to the first state would give 0
    // and be noticed here.
    EXPECT_EQ(layer.defaultState, 1);
    const AnimatorState& hit = layer.states[0];
    EXPECT_EQ(hit.clip, "hands_hit");
    EXPECT_FLOAT_EQ(hit.speed, 1.5f);
    EXPECT_FALSE(hit.loop);
    EXPECT_TRUE(layer.states[1].loop);

    // In file order the times are end, 0.2, 2.0 and 0.1. With a clip length of 0.8 they become
    // 0.8, 0.2, 0.8 and 0.1, which sort to PlaySound, OnImpact, OnHitDone, OnLate.
    ASSERT_EQ(hit.events.size(), 4u);
    EXPECT_EQ(hit.events[0].functionName, "PlaySound");
    EXPECT_EQ(std::get<std::string>(hit.events[0].argument), "wrench_hit");
    EXPECT_EQ(std::get<float>(hit.events[1].argument), 0.75f);
    // Sorted by time, file order among equal times; the late event is clamped to the end.
    EXPECT_TRUE(hit.events[2].atEnd);
    EXPECT_FLOAT_EQ(hit.events[2].time, 0.8f);
    EXPECT_EQ(hit.events[3].functionName, "OnLate");
    EXPECT_FLOAT_EQ(hit.events[3].time, 0.8f);
    // std::get throws when the variant holds another type, so this also proves that an "int" key
    // is stored as an int and not as a float.
    EXPECT_EQ(std::get<int>(hit.events[3].argument), 3);

    // A source of "Any State" puts the transition in the layer's own list instead of under a
    // state.
    ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
    const AnimatorTransition& any = layer.anyStateTransitions[0];
    EXPECT_EQ(any.to, 0);
    EXPECT_FLOAT_EQ(any.duration, 0.1f);
    EXPECT_FLOAT_EQ(any.offset, 0.25f);
    EXPECT_FALSE(any.canTransitionToSelf);
    ASSERT_EQ(any.conditions.size(), 1u);
    EXPECT_EQ(any.conditions[0].mode, ConditionMode::If) << "a bare trigger condition means 'is set'";

    ASSERT_EQ(hit.transitions.size(), 1u);
    // The JSON gives only "exitTime" for this transition; hasExitTime is derived from its
    // presence.
    EXPECT_TRUE(hit.transitions[0].hasExitTime) << "giving an exit time asks for one";
    EXPECT_FLOAT_EQ(hit.transitions[0].exitTime, 0.9f);
    EXPECT_EQ(hit.transitions[0].conditions[0].mode, ConditionMode::NotEqual);
}

// Each bad element is logged with the controller's name and skipped; the good
// parts of the same file still load and run.
TEST(AnimatorController, BadElementIsLoggedAndSkippedWhileTheRestWorks) {
    // The three extra fields are JSON fragments added to a good base document, with an empty
    // string meaning nothing is added. The error is a substring of the expected message, and the
    // counts are what must remain after loading.
    struct Case {
        const char* what;
        const char* extraParameter;
        const char* extraState;
        const char* extraTransition;
        const char* error;
        std::size_t parameters;
        std::size_t states;
        std::size_t transitions;
    };
    // The base has one parameter, three states and one transition, so every row expects 1, 3, 1:
    // the extra element must vanish whole. A parameter with a bad default is dropped too, not kept
    // with a zero. The nameless state is reported as #3 because positions count from zero after A,
    // B and C.
    const Case cases[] = {
        {"unknown parameter", "", "", R"({"from": "A", "to": "C", "conditions": [{"parameter": "Goo"}]})",
         "parameter 'Goo' does not exist", 1, 3, 1},
        {"unknown source", "", "", R"({"from": "Nowhere", "to": "C", "conditions": [{"parameter": "Go"}]})",
         "source state 'Nowhere' does not exist", 1, 3, 1},
        {"unknown destination", "", "", R"({"from": "A", "to": "Z", "conditions": [{"parameter": "Go"}]})",
         "destination state 'Z' does not exist", 1, 3, 1},
        {"unknown mode", "", "", R"({"from": "A", "to": "C", "conditions": [{"parameter": "Go", "mode": "Big"}]})",
         "unknown mode 'Big'", 1, 3, 1},
        {"mode of another type", "", "",
         R"({"from": "A", "to": "C", "conditions": [{"parameter": "Go", "mode": "Greater", "threshold": 1}]})",
         "mode 'Greater' does not apply to Trigger parameter 'Go'", 1, 3, 1},
        {"never-ending transition", "", "", R"({"from": "A", "to": "C"})", "needs a condition or an exit time", 1,
         3, 1},
        {"bad exit time", "", "", R"({"from": "A", "to": "C", "exitTime": "soon"})", "'exitTime'", 1, 3, 1},
        {"unknown parameter type", R"({"name": "Dir", "type": "Vector"})", "", "", "unknown type 'Vector'", 1, 3, 1},
        {"duplicate parameter", R"({"name": "Go", "type": "Bool"})", "", "", "parameter 'Go' is declared twice", 1,
         3, 1},
        {"default of another type", R"({"name": "Gear", "type": "Int", "default": "third"})", "", "",
         "parameter 'Gear' has a default that is not of type Int", 1, 3, 1},
        {"state without name", "", R"({"clip": "x", "length": 1})", "", "state #3 has no name", 1, 3, 1},
        {"duplicate state", "", R"({"name": "B", "length": 5})", "", "state 'B' is declared twice", 1, 3, 1},
        {"state called Any State", "", R"({"name": "Any State"})", "", "may not be called 'Any State'", 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The separating comma is added only when there is an extra, since a trailing comma would
        // make the JSON invalid and hide the case being tested.
        const std::string parameters = std::string(R"({"name": "Go", "type": "Trigger"})") +
                                       (*c.extraParameter ? std::string(", ") + c.extraParameter : "");
        const std::string states =
            std::string(R"({"name": "A", "length": 1}, {"name": "B", "length": 1}, {"name": "C", "length": 1})") +
            (*c.extraState ? std::string(", ") + c.extraState : "");
        const std::string transitions =
            std::string(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]})") +
            (*c.extraTransition ? std::string(", ") + c.extraTransition : "");
        // Doubled braces come out as single literal ones. Braces inside the inserted fragments are
        // left alone, because fmt reads only the format string for placeholders.
        const std::string json = fmt::format(R"({{ "parameters": [{}], "states": [{}], "transitions": [{}] }})",
                                             parameters, states, transitions);
        LogCapture cap;
        auto controller = AnimatorController::LoadFromJson(json, "bolt.controller");
        ASSERT_TRUE(controller);
        EXPECT_TRUE(cap.ContainsError("Animator controller 'bolt.controller'"));
        EXPECT_TRUE(cap.ContainsError(c.error)) << (cap.Entries().empty() ? "" : cap.Entries().back().text);
        // Exactly one error, so a skipped element must not set off follow-up complaints about the
        // others.
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);

        EXPECT_EQ(controller->Parameters().size(), c.parameters);
        const AnimatorLayer& layer = controller->Layers().at(0);
        EXPECT_EQ(layer.states.size(), c.states);
        // Transitions are split between the Any State list and the individual states, so both are
        // summed to catch a bad one filed in either place.
        std::size_t transitionCount = layer.anyStateTransitions.size();
        for (const auto& s : layer.states) transitionCount += s.transitions.size();
        EXPECT_EQ(transitionCount, c.transitions);

        // With no default state given, the machine starts in A. The trigger satisfies the base
        // transition, which has no exit time, so one short Update is enough to reach B.
        AnimatorRuntime anim(controller);
        anim.SetTrigger("Go");
        anim.Update(0.1f);
        EXPECT_TRUE(anim.IsName("B"));
    }
}

TEST(AnimatorController, BadEventIsSkippedAndItsStateKept) {
    LogCapture cap;
    // The third event has no function name to be reported by, so its message uses the zero-based
    // position, #2. The state itself must survive with only OnTop left.
    auto c = AnimatorController::LoadFromJson(R"({ "states": [ { "name": "Lift", "length": 3, "events": [
        { "time": "middle", "function": "OnMid" },
        { "time": 1, "function": "OnTwoArgs", "int": 1, "string": "x" },
        { "time": 1 },
        { "time": 2, "function": "OnTop" } ] } ] })",
                                              "lift.controller");
    ASSERT_TRUE(c);
    EXPECT_TRUE(cap.ContainsError("event 'OnMid' time is neither"));
    EXPECT_TRUE(cap.ContainsError("event 'OnTwoArgs' needs at most one argument"));
    EXPECT_TRUE(cap.ContainsError("event #2 has no function name"));
    const auto& events = c->Layers().at(0).states.at(0).events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].functionName, "OnTop");
}

TEST(AnimatorController, UnknownDefaultStateFallsBackToTheFirst) {
    LogCapture cap;
    auto c = AnimatorController::LoadFromJson(
        R"({ "defaultState": "Closed", "states": [ { "name": "Shut", "length": 1 }, { "name": "Open", "length": 1 } ] })",
        "door.controller");
    ASSERT_TRUE(c);
    EXPECT_TRUE(cap.ContainsError("default state 'Closed' does not exist"));
    // The runtime is asked before any Update, so the name is the starting state itself: the first
    // in the list.
    EXPECT_EQ(AnimatorRuntime(c).CurrentStateName(), "Shut");
}

TEST(AnimatorController, TextThatIsNotAnObjectIsNotLoaded) {
    // The first two texts do not parse at all, while the last two are valid JSON whose root is not
    // an object. Both kinds must give null.
    for (const char* text : {"", "{ \"states\": [", "[1, 2]", "42"}) {
        SCOPED_TRACE(text);
        LogCapture cap;
        EXPECT_FALSE(AnimatorController::LoadFromJson(text, "broken.controller"));
        EXPECT_TRUE(cap.ContainsError("'broken.controller'"));
    }
}

TEST(AnimatorController, NestingPastASaneDepthIsRefusedWithOneErrorNamingTheController) {
    // The brackets are balanced, so depth is the only reason to refuse the text. A parser that
    // recursed once per level could exhaust the stack here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    LogCapture cap;
    EXPECT_FALSE(AnimatorController::LoadFromJson(R"({"states": [{"name": "Lift", "x": )" + deep + "}]}",
                                                  "deep.controller"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_TRUE(cap.ContainsError("'deep.controller': nested deeper than 256 levels"));
}

TEST(AnimatorController, ClipLengthComesFromTheLookupUnlessGiven) {
    LogCapture cap;
    // Up and Down share a clip that the lookup reports as 4 seconds, but Down gives its own length
    // of 9, which wins. Jam names a clip the lookup does not know and ends up with length 0 and a
    // warning.
    auto c = AnimatorController::LoadFromJson(
        R"({ "states": [ { "name": "Up", "clip": "lift_up" }, { "name": "Down", "clip": "lift_up", "length": 9 },
                         { "name": "Jam", "clip": "lift_jam" }, { "name": "Wait" } ] })",
        "lift.controller", [](std::string_view clip) -> std::optional<float> {
            if (clip == "lift_up") return 4.0f;
            return std::nullopt;
        });
    ASSERT_TRUE(c);
    const auto& states = c->Layers().at(0).states;
    EXPECT_FLOAT_EQ(states[0].clipLength, 4.0f);
    EXPECT_FLOAT_EQ(states[1].clipLength, 9.0f);
    EXPECT_FLOAT_EQ(states[2].clipLength, 0.0f);
    EXPECT_FLOAT_EQ(states[3].clipLength, 0.0f);
    EXPECT_TRUE(cap.ContainsWarning("clip 'lift_jam' not found"));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1) << "a state with no clip at all is not a missing clip";
}

// The documented examples must load cleanly and do what the text says.
TEST(AnimatorController, ReadmeExamplesLoadAndRun) {
    std::ifstream file(GARAGE_ANIM_README);
    ASSERT_TRUE(file) << GARAGE_ANIM_README;
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> blocks;
    const std::string readme = text.str();
    // Collects the text between each json fence and its closing fence. The 8 skips the opening
    // fence with its newline, and the 3 skips the closing one so that the search resumes behind
    // it.
    for (std::size_t at = readme.find("```json\n"); at != std::string::npos; at = readme.find("```json\n", at)) {
        at += 8;
        const std::size_t end = readme.find("```", at);
        blocks.push_back(readme.substr(at, end - at));
        at = end + 3;
    }
    // The order matters below: the first block is read as the controller and the second as the
    // clip.
    ASSERT_EQ(blocks.size(), 2u);

    LogCapture cap;
    auto controller = AnimatorController::LoadFromJson(blocks[0], "README controller");
    auto clip = TransformClip::LoadFromJson(blocks[1], "README clip");
    ASSERT_TRUE(controller && clip);
    // Even a warning fails the test. The front entry is read only when the check fails, and then
    // there is at least one.
    EXPECT_TRUE(cap.Entries().empty()) << cap.Entries().front().text;

    AnimatorRuntime bolt(controller);
    bolt.SetInteger("Tool", 2);
    bolt.SetFloat("Torque", 0.8f);
    bolt.SetTrigger("Unscrew");
    bolt.Update(0.1f);
    EXPECT_TRUE(bolt.IsName("Unscrewing"));
    // No parameter is set in these seven steps, so 0.7 seconds of further updates must be enough
    // to leave Unscrewing for Loose.
    for (int i = 0; i < 7; ++i) bolt.Update(0.1f);
    EXPECT_TRUE(bolt.IsName("Loose"));
    bolt.SetTrigger("Reset");
    bolt.Update(0.1f);
    EXPECT_TRUE(bolt.IsName("Idle"));
    // The current state is already Idle while the cross-fade is still running, because the logical
    // switch does not wait for the blend.
    EXPECT_TRUE(bolt.IsInTransition());
    EXPECT_NEAR(clip->Sample(2.0f).position->y, 0.9f, 1e-5f);
}

}  // namespace
}  // namespace engine
