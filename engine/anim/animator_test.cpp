// The animation component layer: Animator and TransformAnimation on objects,
// driven by the world's AnimationSystem in the frame.
#include "engine/anim/animator.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/anim_components.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator_waits.hpp"
#include "engine/anim/transform_animation_component.hpp"
#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/message_registry.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

// Frames of 1/8 s keep clip times exact.
constexpr double kFrame = 0.125;

// Unscrewing has two events at its end, one of them with no handler on the receiver. Loose names a
// clip that the fixture does not supply, so it has length 0. The Reset transition can be taken
// from any state but Idle itself, which lets a test run the sequence again.
constexpr const char* kBolt = R"({
  "parameters": [ { "name": "Unscrew", "type": "Trigger" }, { "name": "Reset", "type": "Trigger" } ],
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "length": 1.0, "loop": true },
    { "name": "Unscrewing", "length": 0.5,
      "events": [ { "time": 0.25, "function": "OnRatchet", "string": "ratchet" },
                  { "time": "end", "function": "OnUnscrewed" },
                  { "time": "end", "function": "NobodyListens" } ] },
    { "name": "Loose", "clip": "bolt_loose" }
  ],
  "transitions": [
    { "from": "Idle", "to": "Unscrewing", "conditions": [ { "parameter": "Unscrew" } ] },
    { "from": "Unscrewing", "to": "Loose", "exitTime": 1.0 },
    { "from": "Any State", "to": "Idle", "canTransitionToSelf": false, "conditions": [ { "parameter": "Reset" } ] }
  ]
})";

// Down has neither clip nor length, so it writes no pose. Raising gives no length and takes it
// from its clip.
constexpr const char* kLift = R"({
  "parameters": [ { "name": "Raise", "type": "Trigger" } ],
  "defaultState": "Down",
  "states": [ { "name": "Down" }, { "name": "Raising", "clip": "lift_up" } ],
  "transitions": [ { "from": "Down", "to": "Raising", "conditions": [ { "parameter": "Raise" } ] } ]
})";

// Both tracks run for 2 s, so halfway through, at 1 s, the object should be at y = 1 and turned 45
// degrees about y.
constexpr const char* kLiftUp = R"({
  "position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 2, 0] } ],
  "rotation": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 90, 0] } ]
})";

// Records the calls that arrive, in order. An event finds its method by the name registered in
// RegisterReceivers, and OnRatchet also receives the event's string argument.
struct BoltReceiver : Component {
    std::vector<std::string> calls;
    void OnUnscrewed() { calls.push_back("OnUnscrewed"); }
    void OnRatchet(std::string sound) { calls.push_back("OnRatchet:" + sound); }
};

// Handlers are type-level configuration and never reset, so register them once.
void RegisterReceivers() {
    static std::once_flag once;
    std::call_once(once, [] {
        MessageRegistry::Register<BoltReceiver>("OnUnscrewed", &BoltReceiver::OnUnscrewed);
        MessageRegistry::Register<BoltReceiver, std::string>("OnRatchet", &BoltReceiver::OnRatchet);
    });
}

class AnimatorTest : public ::testing::Test {
protected:
    // Types, handlers and files have to be in place before a test loads a scene or sets a
    // controller, since names are looked up at that point.
    void SetUp() override {
        RegisterAnimComponents();
        ComponentTypes::Register<BoltReceiver>("BoltReceiver");
        RegisterReceivers();
        hw.AddFile("animators/bolt.json", kBolt);
        hw.AddFile("animators/lift.json", kLift);
        hw.AddFile("animations/lift_up.json", kLiftUp);
    }
    // The one string serves as the object's name and as the controller name, so "bolt" loads
    // animators/bolt.json. Pass out when the test also needs the object.
    Animator* MakeAnimator(const char* controller, GameObject** out = nullptr) {
        GameObject* go = w.CreateObject(controller);
        auto* a = go->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller);
        if (out) *out = go;
        return a;
    }
    std::string State(Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; }

    // The order of these members matters. The capture comes first so that it covers the world's
    // construction and destruction, and w refers into hw, which must already exist.
    LogCapture cap;
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
};

TEST_F(AnimatorTest, TriggerRunsTheStateAndItsEventsReachTheObjectsMethods) {
    // Built from a scene file, as the game places them.
    w.LoadSceneFromText(R"({ "objects": [ { "id": 1, "name": "Bolt", "components": [
        { "id": 2, "type": "Animator", "fields": { "runtimeAnimatorController": "bolt" } },
        { "id": 3, "type": "BoltReceiver" } ] } ] })",
                        "Bench");
    GameObject* bolt = w.Find("Bolt");
    ASSERT_NE(bolt, nullptr);
    auto* animator = bolt->GetComponent<Animator>();
    auto* receiver = bolt->GetComponent<BoltReceiver>();
    ASSERT_TRUE(animator && receiver);
    EXPECT_EQ(State(*animator), "Idle");

    animator->SetTrigger("Unscrew");
    // Idle is left in this frame and Unscrewing starts at 0, so the frames counted below all
    // belong to the new state.
    w.Frame(kFrame);
    EXPECT_EQ(State(*animator), "Unscrewing");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FALSE(animator->GetBool("Unscrew")) << "the firing transition consumed the trigger";

    // OnRatchet is due at 0.25 s and has fired, while the end at 0.5 s is still one frame away.
    w.RunFrames(3, kFrame);  // 0.375 s into the state
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnRatchet:ratchet"}));
    // The end events are delivered although the state is left in the same frame. The event without
    // a handler is reported as a warning and does not keep OnUnscrewed from arriving.
    w.RunFrames(1, kFrame);  // reaches the end; the exit-time transition follows in the same pass
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnRatchet:ratchet", "OnUnscrewed"}));
    EXPECT_EQ(State(*animator), "Loose");
    EXPECT_TRUE(cap.ContainsWarning("AnimationEvent 'NobodyListens' has no receiver"));

    // Round again: the end event is delivered again, the missing receiver is not reported again.
    animator->SetTrigger("Reset");
    w.Frame(kFrame);
    animator->SetTrigger("Unscrew");
    // One frame enters the state, four reach its end and one is to spare. That adds two calls to
    // the two from the first round.
    w.RunFrames(6, kFrame);
    EXPECT_EQ(receiver->calls.size(), 4u);
    int reports = 0;
    for (const LogEntry& e : cap.Entries()) reports += e.text.find("'NobodyListens' has no receiver") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(AnimatorTest, TriggerSetInUpdateIsTheNewStateByLateUpdate) {
    // Logs what a script sees on either side of the animation step, which runs between Update and
    // LateUpdate in a frame.
    struct Mechanic : Component {
        Handle<Animator> bolt;
        std::vector<std::string> seen;
        void Update() override {
            // Frame 1 passes with Idle running, which accounts for the first entry in the expected
            // list. The trigger is then set once, in frame 2.
            if (GetWorld().Time().frameCount != 2) return;
            bolt->SetTrigger("Unscrew");
            seen.push_back("update:" + bolt->GetCurrentAnimatorStateInfo(0).name);
        }
        void LateUpdate() override {
            const AnimatorStateInfo info = bolt->GetCurrentAnimatorStateInfo(0);
            seen.push_back("late:" + info.name + "@" + std::to_string(info.normalizedTime));
        }
    };
    Animator* animator = MakeAnimator("bolt");
    auto* mechanic = w.CreateObject("Mechanic")->AddComponent<Mechanic>();
    mechanic->bolt = animator;
    w.RunFrames(3, kFrame);
    // Frame 2 reads Idle in Update and Unscrewing at 0 in LateUpdate. Frame 3 adds 0.125 s of a
    // 0.5 s state, which is 0.25. Times in eighths are exact, so the six printed decimals can be
    // compared as text.
    EXPECT_EQ(mechanic->seen, (std::vector<std::string>{"late:Idle@0.125000", "update:Idle",
                                                        "late:Unscrewing@0.000000", "late:Unscrewing@0.250000"}));
}

TEST_F(AnimatorTest, WaitsOnAStateWithAMissingClipFinish) {
    // "Loose" names a clip that does not exist: length 0, so it is finished as soon as it is current.
    Animator* animator = MakeAnimator("bolt");
    // The warning comes from setting the controller, before any frame has run.
    EXPECT_TRUE(cap.ContainsWarning("clip 'bolt_loose' not found"));
    std::vector<std::string> steps;
    // The routine holds references to the animator and the vector across its waits, so both have
    // to outlive it. Passing them as parameters, not captures, keeps it independent of the lambda
    // object.
    auto routine = [](Animator& a, std::vector<std::string>& out) -> Routine {
        out.push_back(co_await WaitForState(a, "Loose") ? "reached" : "failed");
        out.push_back(co_await WaitForStateEnd(a) ? "ended" : "failed");
        // No update could ever make this state current, so the wait must answer false at once
        // instead of suspending for good.
        out.push_back(co_await WaitForState(a, "NoSuchState") ? "reached" : "refused");
    };
    animator->StartCoroutine(routine(*animator, steps));
    animator->Play("Loose");
    w.RunFrames(2, kFrame);
    EXPECT_EQ(steps, (std::vector<std::string>{"reached", "ended", "refused"}));
}

TEST_F(AnimatorTest, WaitsEndWhenTheOneShotEndsOrReportFalseWhenTheAnimatorGoes) {
    Animator* animator = MakeAnimator("bolt");
    // An empty optional means the wait has not returned. That keeps "still waiting" apart from a
    // wait that finished with false.
    std::optional<bool> ended;
    auto waitEnd = [](Animator& a, std::optional<bool>& out) -> Routine { out = co_await WaitForStateEnd(a); };
    animator->Play("Unscrewing");
    // Runs on the world's own scheduler, not as a coroutine of the animator, so the routine does
    // not depend on the animator's object to keep going.
    w.Routines().Run(waitEnd(*animator, ended));
    w.RunFrames(3, kFrame);
    EXPECT_FALSE(ended.has_value()) << "0.375 of 0.5 s";
    // Brings the total to 0.625 s, past the end at 0.5 s. By then the exit-time transition has
    // left Unscrewing, and the wait must still report true.
    w.RunFrames(2, kFrame);
    EXPECT_EQ(ended, true);

    // A free task waiting on an animator that is destroyed resumes with false instead of hanging.
    std::optional<bool> reached;
    auto waitState = [](Animator& a, std::optional<bool>& out) -> Routine { out = co_await WaitForState(a, "Idle"); };
    // Puts the animator in a state that does not lead to Idle without a Reset, so the wait cannot
    // succeed before the object is destroyed.
    animator->Play("Unscrewing");
    w.Routines().Run(waitState(*animator, reached));
    w.Destroy(&animator->GetGameObject());
    w.RunFrames(2, kFrame);
    EXPECT_EQ(reached, false);
}

TEST_F(AnimatorTest, StateClipMovesTheObjectAndGivesTheStateItsLength) {
    GameObject* lift = nullptr;
    Animator* animator = MakeAnimator("lift", &lift);
    // A position away from the clip's start shows whether something has written to the transform.
    // It must survive Down and be replaced in Raising.
    lift->GetTransform().SetLocalPosition({5, 0, 0});
    w.Frame(kFrame);
    EXPECT_EQ(lift->GetTransform().LocalPosition(), glm::vec3(5, 0, 0)) << "a state without a clip leaves it alone";

    animator->SetTrigger("Raise");
    // The clip's first pose is applied in the frame that enters the state, at time 0, not one
    // frame later.
    w.Frame(kFrame);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f) << "from the clip file";
    EXPECT_NEAR(lift->GetTransform().LocalPosition().y, 0.0f, 1e-5f);
    w.RunFrames(8, kFrame);  // 1 s of 2
    EXPECT_NEAR(lift->GetTransform().LocalPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(lift->GetTransform().LocalPosition().x, 0.0f, 1e-5f) << "the clip's position track owns all axes";
    EXPECT_NEAR(lift->GetTransform().LocalEulerAngles().y, 45.0f, 1e-3f);
    // This is 3 s in all for a clip of 2 s, so the pose has been held for a full second.
    w.RunFrames(16, kFrame);
    EXPECT_NEAR(lift->GetTransform().LocalPosition().y, 2.0f, 1e-5f) << "a one-shot holds its last pose";
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsGameTimeAnimatorsOnly) {
    struct Case {
        AnimatorUpdateMode mode;
        const char* stateAfter;
        float normalizedAfter;
    };
    // The first frame runs at normal time scale and takes Idle to 0.125. With the scale at 0, the
    // Normal animator neither advances nor takes its trigger. The unscaled one spends one of the
    // four frames entering Unscrewing and three advancing it, 0.375 / 0.5 = 0.75.
    const Case cases[] = {
        {AnimatorUpdateMode::Normal, "Idle", 0.125f},
        {AnimatorUpdateMode::UnscaledTime, "Unscrewing", 0.75f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        // Each case gets a world of its own, so the time scale of 0 from one case does not carry
        // into the next.
        testing::HeadlessWorld local;
        local.AddFile("animators/bolt.json", kBolt);
        World& world = local.GetWorld();
        auto* animator = world.CreateObject("bolt")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController("bolt");
        animator->SetUpdateMode(k.mode);
        world.Frame(kFrame);
        world.Time().timeScale = 0.0f;
        animator->SetTrigger("Unscrew");
        world.RunFrames(4, kFrame);
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(info.name, k.stateAfter);
        EXPECT_FLOAT_EQ(info.normalizedTime, k.normalizedAfter);
    }
}

TEST_F(AnimatorTest, PlayKeepsACurrentStateUnlessGivenATime) {
    Animator* animator = MakeAnimator("bolt");
    // Play enters the state without using up a frame, so the two frames below both advance it, to
    // 0.25 / 0.5 = 0.5.
    animator->Play("Unscrewing");
    w.RunFrames(2, kFrame);
    animator->Play("Unscrewing");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // Giving a start time, even 0, is what forces a restart. The layer argument of -1 leaves the
    // layer unspecified.
    animator->Play("Unscrewing", -1, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // A controller without a "layers" list has a single layer called Base Layer, and IsName
    // accepts the state name with that prefix. It compares whole names, so the leading part
    // "Unscrew" does not match.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Unscrewing"));
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Unscrew"));
}

TEST_F(AnimatorTest, DisablingResetsTheAnimatorUnlessItKeepsItsState) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        GameObject* go = nullptr;
        Animator* animator = MakeAnimator("bolt", &go);
        animator->SetKeepAnimatorStateOnDisable(keep);
        animator->Play("Unscrewing");
        w.Frame(kFrame);
        // No frame runs between the two calls, so the reset comes from switching the object off
        // and on and not from an update.
        go->SetActive(false);
        go->SetActive(true);
        EXPECT_EQ(State(*animator), keep ? "Unscrewing" : "Idle");
    }
}

TEST_F(AnimatorTest, AnimatorWithoutAControllerWarnsOnceAndDoesNothing) {
    GameObject* go = w.CreateObject("nothing");
    auto* animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController("missing");
    EXPECT_TRUE(cap.ContainsError("Animator controller 'missing' was not found"));
    // The setter, Play and the frame all find no controller, and together they may produce one
    // warning. The failed load has already been reported separately as an error.
    animator->SetTrigger("Go");
    animator->Play("Anything");
    w.Frame(kFrame);
    EXPECT_EQ(State(*animator), "");
    int warnings = 0;
    for (const LogEntry& e : cap.Entries()) warnings += e.text.find("has no controller") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorTest, TransformAnimationPlaysOnceOrLoops) {
    struct Case {
        bool loop;
        float yAfter3s;
        bool playingAfter3s;
    };
    // 3 s into a 2 s clip, the one-shot rests at its end with y = 2 and has stopped. The loop is 1
    // s into its second pass, at y = 1, and still playing.
    const Case cases[] = {{false, 2.0f, false}, {true, 1.0f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.loop);
        GameObject* gate = w.CreateObject("gate");
        // The object is inactive while the component is added and set up. Otherwise its first
        // enable, and the automatic play that goes with it, would come before the clip and the
        // loop flag are set.
        gate->SetActive(false);
        auto* anim = gate->AddComponent<TransformAnimation>();
        anim->SetClip("lift_up");
        anim->SetLoop(k.loop);
        gate->SetActive(true);  // plays automatically on its first enable
        EXPECT_TRUE(anim->IsPlaying());
        w.Frame(kFrame);  // poses the start
        EXPECT_NEAR(gate->GetTransform().LocalPosition().y, 0.0f, 1e-5f);
        // The frame above showed time 0 without advancing, so these 24 frames are exactly 3 s of
        // playback.
        w.RunFrames(24, kFrame);
        EXPECT_NEAR(gate->GetTransform().LocalPosition().y, k.yAfter3s, 1e-5f);
        EXPECT_EQ(anim->IsPlaying(), k.playingAfter3s);
    }
    // timeScale 0 holds it too.
    auto* spinner = w.CreateObject("spinner")->AddComponent<TransformAnimation>();
    spinner->Play("lift_up");
    // The first frame poses the start and the second advances to 0.125. Four more frames at time
    // scale 0 must leave it there.
    w.RunFrames(2, kFrame);
    w.Time().timeScale = 0.0f;
    w.RunFrames(4, kFrame);
    EXPECT_FLOAT_EQ(spinner->Time(), 0.125f);
}

}  // namespace
}  // namespace engine
