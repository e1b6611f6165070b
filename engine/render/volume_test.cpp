/*
 * Tests volumes and their profiles in a headless world, from a content file through a loaded scene
 * to the effect parameters. The fixture supplies one profile and a scene object that names it. The
 * tests then cover lookup and defaults, value limits, the separation of a private copy from the
 * shared asset, and the handling of bad JSON.
 */
#include "engine/render/volume.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/post_effects.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/render_system.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

// Render components are registered before any scene is loaded, since the scene text names the
// Volume type. The profile holds one effect in the full {"override", "value"} form and one with
// bare values, so both ways of writing a parameter get read.
class VolumeTest : public ::testing::Test {
protected:
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    void SetUp() override {
        RegisterRenderComponents();
        hw.AddFile("volumes/Player.json", R"({"components": [
            {"type": "ChromaticAberration", "intensity": {"override": true, "value": 0.4}},
            {"type": "LensDistortion", "active": false, "intensity": -0.5, "center": [0.25, 0.75]}]})");
    }
    Volume* LoadVolume() {
        w.LoadSceneFromText(R"({"objects": [{"name": "PostFX", "components": [
            {"type": "Volume", "fields": {"profile": "Player", "priority": 2}}]}]})",
                            "FX");
        return w.Find("PostFX")->GetComponent<Volume>();
    }
};

// Also covers an effect the profile lacks, where TryGet must return false and leave the pointer
// null.
TEST_F(VolumeTest, TryGetFindsTheProfilesOverrides) {
    Volume* v = LoadVolume();
    ASSERT_TRUE(v);
    auto profile = v->SharedProfile();
    ASSERT_TRUE(profile);
    ChromaticAberration* ca = nullptr;
    LensDistortion* ld = nullptr;
    Bloom* bloom = nullptr;
    ASSERT_TRUE(profile->TryGet(ca));
    ASSERT_TRUE(profile->TryGet(ld));
    EXPECT_FALSE(profile->TryGet(bloom));
    EXPECT_EQ(bloom, nullptr);
    EXPECT_FLOAT_EQ(ca->intensity.Value(), 0.4f);
    EXPECT_TRUE(ca->intensity.overrideState);
    EXPECT_TRUE(ca->active);
    EXPECT_FLOAT_EQ(ld->intensity.Value(), -0.5f);
    EXPECT_TRUE(ld->intensity.overrideState) << "a bare value is an override";
    // The JSON does not mention this parameter, so it keeps its default state of not overriding.
    EXPECT_FALSE(ld->xMultiplier.overrideState);
    EXPECT_EQ(ld->center.Value(), glm::vec2(0.25f, 0.75f));
    // TryGet still finds an inactive effect; the flag is for whoever blends the volumes.
    EXPECT_FALSE(ld->active);
    // Loading the scene enabled the component, and OnEnable added it to the render system's list.
    EXPECT_EQ(RenderSystem::Of(w).volumes.Items(), std::vector<Volume*>{v});
}

TEST_F(VolumeTest, ParametersKeepToTheirRanges) {
    struct Case {
        const char* what;
        float set;
        float lens;
        float chroma;
    };
    // The two effects share an upper limit of 1 but differ below: -20 becomes -1 for the lens and
    // 0 for the chromatic effect.
    const Case cases[] = {{"far above", 20.f, 1.f, 1.f}, {"far below", -20.f, -1.f, 0.f}, {"inside", 0.3f, 0.3f, 0.3f}};
    LensDistortion lens;
    ChromaticAberration chroma;
    for (const Case& c : cases) {
        // One effect uses Override and the other SetValue, so the checks after the loop can tell
        // their effect on the flag apart.
        lens.intensity.Override(c.set);
        chroma.intensity.SetValue(c.set);
        EXPECT_FLOAT_EQ(lens.intensity.Value(), c.lens) << c.what;
        EXPECT_FLOAT_EQ(chroma.intensity.Value(), c.chroma) << c.what;
    }
    EXPECT_TRUE(lens.intensity.overrideState);
    EXPECT_FALSE(chroma.intensity.overrideState) << "SetValue leaves the override state";
}

// Both edits go to the private copy, one to an existing effect and one adding a new effect. The
// shared profile must still read 0.4 and have no Bloom.
TEST_F(VolumeTest, OwnProfileCopyLeavesTheSharedOneAlone) {
    Volume* v = LoadVolume();
    auto shared = v->SharedProfile();
    auto own = v->Profile();
    ASSERT_NE(own, shared);
    EXPECT_TRUE(v->HasInstantiatedProfile());
    own->Get<ChromaticAberration>()->intensity.SetValue(1.f);
    own->Add<Bloom>(true)->intensity.SetValue(3.f);
    EXPECT_FLOAT_EQ(shared->Get<ChromaticAberration>()->intensity.Value(), 0.4f);
    EXPECT_FALSE(shared->Has<Bloom>());
    // Add was called with overrides on, so even a parameter that the test never set is overridden.
    EXPECT_TRUE(own->Get<Bloom>()->threshold.overrideState);
    EXPECT_EQ(v->ActiveProfile(), own);
    // The copy keeps every parameter of the original.
    EXPECT_EQ(own->Get<LensDistortion>()->center.Value(), glm::vec2(0.25f, 0.75f));
}

TEST_F(VolumeTest, UnknownEffectsAndParametersAreLoggedAndSkipped) {
    LogCapture cap;
    auto p = VolumeProfile::FromJson(Json::parse(R"({"components": [{"type": "Sparkle"},
        {"type": "Vignette", "glow": 1, "intensity": "strong"}, {"type": "Vignette"}]})"),
                                     "odd");
    ASSERT_TRUE(p);
    // Of three entries only the first Vignette remains. Its unknown and mistyped parameters do not
    // reject the effect, while Sparkle and the second Vignette are dropped.
    EXPECT_EQ(p->Components().size(), 1u);
    EXPECT_TRUE(cap.ContainsError("unknown effect type 'Sparkle'"));
    EXPECT_TRUE(cap.ContainsError("no parameter 'glow'"));
    EXPECT_TRUE(cap.ContainsError("'intensity' has a value of the wrong kind"));
    EXPECT_TRUE(cap.ContainsError("listed twice"));
    // What it writes reads back the same.
    auto again = VolumeProfile::FromJson(p->ToJson(), "again");
    // JSON is compared rather than objects, and it holds no profile name, so "odd" and "again" do
    // not matter.
    EXPECT_EQ(again->ToJson(), p->ToJson());
}

}  // namespace
}  // namespace engine
