// The shipped build list and scenes, with every game component registered.
#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/button.hpp"
#include "frame/game_components.hpp"

namespace game {
namespace {

// The shipped build list and scenes: a fresh data folder is a first launch.
TEST(StartupContent, ShippedScenesRunTheFirstAndLaterLaunches) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::testing::HeadlessWorld hw({.realContent = true});
    engine::World& w = hw.GetWorld();
    ASSERT_EQ(w.SceneNameByBuildIndex(1), "Tutorial");
    ASSERT_EQ(w.SceneNameByBuildIndex(2), "Garage");
    EXPECT_EQ(w.SceneNameByBuildIndex(3), "Repair");
    EXPECT_EQ(w.SceneNameByBuildIndex(4), "TuningScene");
    {
        engine::LogCapture cap;
        ASSERT_TRUE(w.LoadScene(0));
        w.RunFrames(3);
        EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(w.GetActiveScene().Name(), "Tutorial");
    }

    engine::World& second = hw.Restart();
    ASSERT_TRUE(second.LoadScene(0));
    second.RunFrames(2);
    ASSERT_EQ(second.GetActiveScene().Name(), "Start");
    engine::GameObject* play = second.Find("Canvas/Main Menu/Menu Panel/Play");
    ASSERT_NE(play, nullptr);
    play->GetComponent<engine::Button>()->onClick.Invoke();
    second.Advance(10.0, 0.25);
    EXPECT_EQ(second.GetActiveScene().Name(), "Garage");
}

}  // namespace
}  // namespace game
