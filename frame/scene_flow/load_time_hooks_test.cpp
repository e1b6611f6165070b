/*
 * Checks that the hooks activate analytics before a scene loads, using a probe in the first scene
 * that records the activation state when it wakes.
 */
#include "frame/scene_flow/load_time_hooks.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "monetization/analytics/tallymark_activator.hpp"

namespace game {
namespace {

// Checks the activation from the first scene's own start, as an analytics caller there would.
struct ActivationProbe : engine::Component {
    // Static because the engine creates the probe from JSON. The count proves that Awake ran,
    // which the flag alone could not show when false.
    static inline int awakes = 0;
    static inline bool activeAtAwake = false;
    void Awake() override {
        ++awakes;
        activeAtAwake = TallymarkActivator::IsActivated();
    }
};

TEST(LoadTimeHooks, AnalyticsIsActiveBeforeTheFirstSceneLoads) {
    engine::ComponentTypes::Register<ActivationProbe>("LoadTimeHooksTestProbe");
    ActivationProbe::awakes = 0;
    engine::testing::HeadlessWorld hw({.realContent = true});
    hw.AddScene("First", R"({"objects":[{"id":1,"name":"Probe",
        "components":[{"id":2,"type":"LoadTimeHooksTestProbe"}]}]})");
    // Rules out activation by world creation, so the later true must come from the hooks.
    EXPECT_FALSE(TallymarkActivator::IsActivated());
    engine::LogCapture cap;
    RunLoadTimeHooks(hw.GetWorld());
    EXPECT_TRUE(TallymarkActivator::IsActivated()) << "with the shipped application key";
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Analytics activated"));

    ASSERT_TRUE(hw->LoadScene("First"));
    // The probe wakes only once a frame has completed the load.
    hw->Frame(0);
    EXPECT_EQ(ActivationProbe::awakes, 1);
    EXPECT_TRUE(ActivationProbe::activeAtAwake);
}

}  // namespace
}  // namespace game
