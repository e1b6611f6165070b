/*
 * Checks delayed callbacks by stepping the fixture's world by hand and counting runs before and
 * after each delay is due. The calls take no world: they reach their runner through
 * World::Current(), which is the fixture's world here.
 */
#include "frame/bases/delay_call.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

class DelayCallTest : public ::testing::Test {
protected:
    // Must stay declared before `w`, which is initialised from it.
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
};

TEST_F(DelayCallTest, ZeroAndNegativeDelaysRunOnTheNextFrameNotInTheCall) {
    for (float delay : {0.f, -1.f}) {
        int runs = 0;
        DelayCall::StartDelayCall(delay, [&] { ++runs; });
        EXPECT_EQ(runs, 0) << delay;
        w.Frame(0.01);
        EXPECT_EQ(runs, 1) << delay;
        w.RunFrames(3);
        EXPECT_EQ(runs, 1) << delay;
    }
}

TEST_F(DelayCallTest, PositiveDelayWaitsScaledGameTime) {
    int runs = 0;
    DelayCall::StartDelayCall(1.f, [&] { ++runs; });
    // Stops at 0.9 s, then goes on to 1.1 s, so neither check depends on a tick landing exactly on
    // 1 s.
    w.Advance(0.9, 0.1);
    EXPECT_EQ(runs, 0);
    w.Advance(0.2, 0.1);
    EXPECT_EQ(runs, 1);

    w.Time().timeScale = 0.f;
    DelayCall::StartDelayCall(0.5f, [&] { ++runs; });
    // At time scale 0 these five seconds add no game time, so the 0.5 s wait is still whole when
    // the clock restarts.
    w.Advance(5.0, 0.1);
    EXPECT_EQ(runs, 1) << "a stopped clock holds the call back";
    w.Time().timeScale = 1.f;
    w.Advance(0.7, 0.1);
    EXPECT_EQ(runs, 2);
}

TEST_F(DelayCallTest, TypedCallSkipsADestroyedTargetAndNeedsACallback) {
    engine::GameObject* kept = w.CreateObject("kept");
    engine::GameObject* gone = w.CreateObject("gone");
    std::vector<std::string> ran;
    DelayCall::StartDelayCall<engine::GameObject>(0.5f, kept, [&](engine::GameObject& go) { ran.push_back(go.Name()); });
    DelayCall::StartDelayCall<engine::GameObject>(0.5f, gone, [&](engine::GameObject& go) { ran.push_back(go.Name()); });
    // An empty function must be dropped at once; calling it later would throw
    // std::bad_function_call.
    DelayCall::StartDelayCall<engine::GameObject>(0.f, kept, nullptr);
    // Destroyed after scheduling, so the check for a living target has to happen when the delay
    // ends.
    w.Destroy(gone);
    w.Advance(1.0, 0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

TEST_F(DelayCallTest, OneRunnerSurvivesSceneLoadsAndDuplicatesGo) {
    hw.AddScene("Other", R"({"objects":[]})");
    DelayCallRunner* runner = DelayCallRunner::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(DelayCallRunner::Instance(), runner);
    EXPECT_EQ(runner->GetGameObject().Name(), "DelayCallRunner");

    int runs = 0;
    DelayCall::StartDelayCall(1.f, [&] { ++runs; });
    ASSERT_TRUE(w.LoadScene("Other"));
    engine::GameObject* copy = w.CreateObject("copy");
    // Its Awake finds the first runner live and requests destruction of "copy", which is why the
    // lookup below finds nothing.
    copy->AddComponent<DelayCallRunner>();
    w.Advance(1.5, 0.1);
    EXPECT_EQ(runs, 1) << "a call scheduled before the load still runs after it";
    EXPECT_EQ(DelayCallRunner::Instance(), runner);
    EXPECT_EQ(w.Find("copy"), nullptr);
}

}  // namespace
}  // namespace game
