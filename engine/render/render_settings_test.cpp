/*
 * Loads a scene whose data holds a light and a SceneRenderSettings, then checks that the world's
 * RenderSettings took the values over while a second world kept its defaults.
 */
#include "engine/render/render_settings.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_components.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

TEST(RenderSettings, SceneSettingsApplyWhenTheSceneWakesAndStayPerWorld) {
    // Has to come before the load, which looks up "Light" and "SceneRenderSettings" by name.
    RegisterRenderComponents();
    testing::HeadlessWorld hw, other;
    World& w = hw.GetWorld();
    // The numbers are enum values: fogMode 1 is Linear and the light's type 1 is Directional. The
    // sun's "ref" points to the object with id 1.
    w.LoadSceneFromText(R"({"objects": [
        {"id": 1, "name": "Sun", "components": [{"type": "Light", "fields": {"type": 1}}]},
        {"name": "Lighting", "components": [{"type": "SceneRenderSettings", "fields": {
            "settings": {"fog": true, "fogMode": 1, "fogStartDistance": 100, "fogEndDistance": 300,
                         "fogColor": {"x": 0.5, "y": 0.6, "z": 0.7, "w": 1}},
            "sun": {"ref": 1}}}]}]})",
                        "Garage");
    const RenderSettings& s = RenderSettings::Of(w);
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(s.fogStartDistance, 100.f);
    EXPECT_FLOAT_EQ(s.fogEndDistance, 300.f);
    EXPECT_FLOAT_EQ(s.fogColor.y, 0.6f);
    ASSERT_TRUE(s.sun);
    EXPECT_EQ(s.sun->type, LightType::Directional);
    EXPECT_FALSE(RenderSettings::Of(other.GetWorld()).fog);
    // Reset restores the class defaults, where fog is off, not the values the scene brought.
    RenderSettings::Of(w).Reset();
    EXPECT_FALSE(RenderSettings::Of(w).fog);
}

}  // namespace
}  // namespace engine
