// Quality level per platform, the player's stepper and switch, and what the
// scene adapts to the level: camera distances, fog, post-processing, objects
// and the reflection probe.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/post_process_layer.hpp"
#include "engine/render/quality_settings.hpp"
#include "engine/render/reflection_probe.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/settings/quality/camera_quality_settings.hpp"
#include "frame/settings/quality/disable_on_quality_level.hpp"
#include "frame/settings/quality/math_extentions_quality.hpp"
#include "frame/settings/quality/quality_level_changer.hpp"
#include "frame/settings/quality/quality_platform.hpp"
#include "frame/settings/quality/quality_switch.hpp"
#include "frame/settings/quality/reflection_probe_optimizer.hpp"
#include "frame/settings/quality/quality_components.hpp"
#include "frame/settings/quality/start_quality_setter.hpp"

namespace game {
namespace {

using Device = QualityPlatform::Device;
// The first flag is true for both phones, the second for iOS alone.
constexpr Device kDesktop{false, false};
constexpr Device kAndroid{true, false};
constexpr Device kIOS{true, true};

// Three levels leave one in the middle to step from in both directions. The default is index 1, so
// a run without a stored choice starts at High.
const char* kThreeLevels = R"({"levels":[{"name":"Low"},{"name":"High"},{"name":"Ultra"}],"defaultLevel":1})";

// The garage's camera with a config per level, the start-up setter, the stepper with
// its buttons and label, and bushes that exist only from level 1 on.
const char* kGarageScene = R"({"objects":[
  {"id":1,"name":"Main Camera","tag":"MainCamera","components":[{"id":10,"type":"Camera"},
    {"id":11,"type":"CameraQualitySettings","fields":{"qualityConfigs":[
      {"farClipPlaneFactor":0.5,"fogStartDistanceFactor":0.5,"EnablePostProcessing":false},
      {"farClipPlaneFactor":1,"fogStartDistanceFactor":1,"EnablePostProcessing":true},
      {"farClipPlaneFactor":2,"fogStartDistanceFactor":1.5,"EnablePostProcessing":true}]}}]},
  {"id":2,"name":"Quality","components":[{"id":20,"type":"StartQualitySetter"}]},
  {"id":3,"name":"QualityLabel","components":[{"id":30,"type":"Text"},
    {"id":31,"type":"QualityLevelChanger","fields":{"_qualityLevelT":{"ref":30}}}]},
  {"id":4,"name":"Up","components":[{"id":40,"type":"Button",
    "fields":{"onClick":[{"target":{"ref":31},"method":"OnClick_Increase"}]}}]},
  {"id":5,"name":"Down","components":[{"id":50,"type":"Button",
    "fields":{"onClick":[{"target":{"ref":31},"method":"OnClick_Decrease"}]}}]},
  {"id":6,"name":"Bushes"},
  {"id":7,"name":"Foliage","components":[{"id":70,"type":"DisableOnQualityLevel",
    "fields":{"_dependantGOs":[{"ref":6}]}}]}
]})";

// Registers the component types that the scene text names and supplies the level file and the
// scene. Nothing is loaded yet, so a test can first choose a device or store a preference, which
// the start-up code then finds.
class Quality : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterQualityComponents();
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        hw.AddFile("resources/QualitySettings.json", kThreeLevels);
        hw.AddScene("Garage", kGarageScene);
    }
    engine::World& W() { return hw.GetWorld(); }
    engine::QualitySettings& Engine() { return engine::QualitySettings::Of(W()); }
    // An empty result means that no key exists, which must stay distinct from a stored 0, a valid
    // level.
    std::optional<int> Stored() {
        if (!W().Prefs().HasKey("Quality")) return std::nullopt;
        return W().Prefs().GetInt("Quality");
    }
    void OpenGarage() {
        W().LoadScene("Garage", engine::LoadSceneMode::Additive);
        // CameraQualitySettings applies its level one frame after Start, so the scene needs a few
        // frames before its values can be checked.
        W().RunFrames(4);
    }
    void Listen() {
        // Records only what is raised from here on; tests call it after any setup whose events
        // should not count.
        QualityLevelChanger::OnQualityLevelChanged().Add([this](int level) { raised.push_back(level); });
    }
    engine::Camera* Cam() { return engine::Camera::Main(W()); }
    void Press(const char* button) { W().Find(button)->GetComponent<engine::Button>()->Press(); }

    engine::testing::HeadlessWorld hw;
    std::vector<int> raised;
};

TEST(QualityContent, TheGameShipsALowAndAHighLevelStartingHigh) {
    // Loads the real content in place of the fixture's three-level file, so a change to the
    // shipped levels shows up here.
    engine::testing::HeadlessWorld hw(engine::testing::HeadlessOptions{.realContent = true});
    engine::QualitySettings& q = engine::QualitySettings::Of(hw.GetWorld());
    EXPECT_EQ(q.Names(), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(q.GetQualityLevel(), 1);
    EXPECT_LT(q.Level(0).shadowDistance, q.Level(1).shadowDistance);
}

// One start of the game: the device and the stored level going in, then the level, the stored
// value and the raised events expected afterwards. The text in what becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct StartCase {
    const char* what;
    Device device;
    std::optional<int> stored;
    int level;
    std::optional<int> storedAfter;
    std::vector<int> raised;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name
// instead of as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

class QualityStart : public Quality, public ::testing::WithParamInterface<StartCase> {};

TEST_P(QualityStart, TheStoredLevelOrThePlatformDefaultIsApplied) {
    const StartCase& c = GetParam();
    QualityPlatform::Override device(c.device);
    // Stored, and the listener attached, before the setter exists, so that the setter finds the
    // choice and its first event is recorded.
    if (c.stored) W().Prefs().SetInt("Quality", *c.stored);
    Listen();
    W().CreateObject("Quality")->AddComponent<StartQualitySetter>();
    W().RunFrames(4);
    EXPECT_EQ(Engine().GetQualityLevel(), c.level);
    EXPECT_EQ(Stored(), c.storedAfter);
    EXPECT_EQ(raised, c.raised);
    // The setter is expected to be gone once it has done its work.
    EXPECT_EQ(W().FindObjectOfType<StartQualitySetter>(), nullptr);
}

// A phone's first start goes to 0 and stores it, while a desktop stays at the default 1 with
// neither a stored value nor an event. On iOS a stored 2 is overwritten with 0. A stored 7 is
// brought down to 2, the highest of the three levels, and the corrected value is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, QualityStart,
    ::testing::Values(StartCase{"PhoneFirstStartGoesLow", kAndroid, std::nullopt, 0, 0, {0}},
                      StartCase{"DesktopFirstStartKeepsHighAndStoresNothing", kDesktop, std::nullopt, 1, std::nullopt, {}},
                      StartCase{"IOSIsHeldAtLowest", kIOS, 2, 0, 0, {0}},
                      StartCase{"AndroidKeepsItsChoice", kAndroid, 2, 2, 2, {2}},
                      StartCase{"DesktopKeepsItsChoice", kDesktop, 0, 0, 0, {0}},
                      StartCase{"StoredLevelTheProjectNoLongerHas", kDesktop, 7, 2, 2, {2}}),
    [](const auto& param) { return param.param.what; });

enum class Click { Up, Down };
// One click on the stepper. The event and the stored value are expected separately, because a
// click at the end of the range stores the level without raising anything.
struct StepCase {
    const char* what;
    Device device;
    int from;
    Click click;
    int to;
    bool raises;
    std::optional<int> storedAfter;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class QualityStep : public Quality, public ::testing::WithParamInterface<StepCase> {};

TEST_P(QualityStep, ThePlayerStepsOneLevel) {
    const StepCase& c = GetParam();
    QualityPlatform::Override device(c.device);
    // Set on the engine directly and before Listen, so the events and the stored value checked
    // below come from the click.
    Engine().SetQualityLevel(c.from);
    auto* changer = W().CreateObject("QualityLabel")->AddComponent<QualityLevelChanger>();
    Listen();
    if (c.click == Click::Up)
        changer->OnClick_Increase();
    else
        changer->OnClick_Decrease();
    EXPECT_EQ(Engine().GetQualityLevel(), c.to);
    EXPECT_EQ(raised, c.raises ? std::vector<int>{c.to} : std::vector<int>{});
    EXPECT_EQ(Stored(), c.storedAfter);
    // A step that raises an event must not have been an expensive change; cases that raise nothing
    // are exempt.
    EXPECT_FALSE(Engine().LastChangeWasExpensive() && c.raises);
}

// The iOS limit at level 1 and the top of the list behave differently: Up from 1 on iOS stores
// nothing, whereas Up from 2 on Android stores 2 again, though neither raises an event. The limit
// does not hold downwards, so iOS set to 2 steps to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, QualityStep,
    ::testing::Values(StepCase{"IOSAtItsLimitDoesNothing", kIOS, 1, Click::Up, 1, false, std::nullopt},
                      StepCase{"IOSBelowItsLimitSteps", kIOS, 0, Click::Up, 1, true, 1},
                      StepCase{"AndroidStepsToTheTop", kAndroid, 1, Click::Up, 2, true, 2},
                      StepCase{"TopStaysAndIsStored", kAndroid, 2, Click::Up, 2, false, 2},
                      StepCase{"DownHasNoPlatformLimit", kIOS, 2, Click::Down, 1, true, 1},
                      StepCase{"BottomStaysAndIsStored", kDesktop, 0, Click::Down, 0, false, 0}),
    [](const auto& param) { return param.param.what; });

// The distances come from the desktop bases of 300 and 200 times the scene's factors: level 1
// gives 300 and 200, level 0 gives 150 and 100, level 2 gives 600 and 200 * 1.5 = 300.
TEST_F(Quality, TheCameraFogAndPostProcessingFollowTheLevel) {
    QualityPlatform::Override device(kDesktop);
    OpenGarage();
    engine::Camera* cam = Cam();
    ASSERT_NE(cam, nullptr);
    engine::RenderSettings& fog = engine::RenderSettings::Of(W());
    // Looked up afresh at each use, because the component under test adds the layer while running.
    auto post = [&] { return cam->GetGameObject().GetComponent<engine::PostProcessLayer>(); };
    EXPECT_FLOAT_EQ(cam->farClipPlane, 300.f);
    EXPECT_FLOAT_EQ(fog.fogStartDistance, 200.f);
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 300.f);
    ASSERT_NE(post(), nullptr);
    EXPECT_TRUE(post()->Enabled());
    EXPECT_NE(cam->GetGameObject().GetComponent<engine::FlareLayer>(), nullptr);
    // Find is expected to miss an inactive object, so finding the bushes stands for their being
    // active.
    EXPECT_TRUE(W().Find("Bushes"));
    // The label counts from 1, so level index 1 reads as 2.
    EXPECT_EQ(W().Find("QualityLabel")->GetComponent<engine::Text>()->GetText(), "2");

    Press("Down");
    EXPECT_EQ(Engine().GetQualityLevel(), 0);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 150.f);
    EXPECT_FLOAT_EQ(fog.fogStartDistance, 100.f);
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 150.f);
    EXPECT_FALSE(post()->Enabled());
    EXPECT_FALSE(W().Find("Bushes"));
    EXPECT_EQ(W().Find("QualityLabel")->GetComponent<engine::Text>()->GetText(), "1");

    // Two presses, since the level is 0 by now and the top is 2.
    Press("Up");
    Press("Up");
    EXPECT_FLOAT_EQ(cam->farClipPlane, 600.f);
    EXPECT_FLOAT_EQ(fog.fogStartDistance, 300.f);
    EXPECT_TRUE(post()->Enabled());
}

TEST_F(Quality, PhonesSeeLessFar) {
    QualityPlatform::Override device(kAndroid);
    // Without a stored level a phone would start at 0. Level 1 has factors of 1, so the mobile
    // bases 150 and 100 show unscaled.
    W().Prefs().SetInt("Quality", 1);
    OpenGarage();
    EXPECT_FLOAT_EQ(Cam()->farClipPlane, 150.f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Of(W()).fogStartDistance, 100.f);
}

TEST_F(Quality, ViewDistancePercentScalesOnlyTheFarPlane) {
    QualityPlatform::Override device(kDesktop);
    OpenGarage();
    engine::RenderSettings& fog = engine::RenderSettings::Of(W());
    // The rows run in order on one camera. 10 and 700 lie outside 20..600 and must leave the 450
    // of the first row in place. 20 and 600 are the accepted ends: 300 * 0.2 = 60 and 300 * 6 =
    // 1800. The fog start stays at 200 throughout.
    const struct {
        float percent;
        float far;
    } cases[] = {{150.f, 450.f}, {10.f, 450.f}, {700.f, 450.f}, {20.f, 60.f}, {600.f, 1800.f}, {100.f, 300.f}};
    for (const auto& c : cases) {
        CameraQualitySettings::SetNewViewDistanceMultPerc(c.percent);
        EXPECT_FLOAT_EQ(Cam()->farClipPlane, c.far) << c.percent;
        EXPECT_FLOAT_EQ(fog.fogEndDistance, c.far) << c.percent;
        EXPECT_FLOAT_EQ(fog.fogStartDistance, 200.f) << c.percent;
    }
    // The multiplier belongs to the run.
    CameraQualitySettings::SetNewViewDistanceMultPerc(200.f);
    hw.Restart();
    EXPECT_FLOAT_EQ(CameraQualitySettings::FarClipDistanceMult(), 1.f);
}

TEST_F(Quality, ALevelWithoutACameraConfigIsReportedAndChangesNothing) {
    engine::GameObject* go = W().CreateObject("Main Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    // A value that no configuration here yields, so a write to the far plane would be noticed.
    cam->farClipPlane = 777.f;
    auto* settings = go->AddComponent<CameraQualitySettings>();
    // Two default configurations make 0 and 1 the valid levels, so 2 is the first one refused. No
    // frame is run, which keeps the delayed apply of Start out of the test.
    settings->qualityConfigs = {{}, {}};
    // Has to exist before the call whose error it is to catch.
    engine::LogCapture cap;
    settings->ApplyQualitySettings(2);
    EXPECT_TRUE(cap.ContainsError("Quality level 2 is out of range. Valid range is 0 to 1."));
    EXPECT_FLOAT_EQ(cam->farClipPlane, 777.f);
}

TEST_F(Quality, TheChosenLevelIsRememberedAcrossARestart) {
    QualityPlatform::Override device(kDesktop);
    OpenGarage();
    Press("Down");
    ASSERT_EQ(Stored(), 0);

    // The stored preference outlives the restart, but the engine's level does not. Loading the
    // scene then brings in the start setter, which applies the stored 0.
    hw.Restart();
    EXPECT_EQ(Engine().GetQualityLevel(), 1);  // every run starts at the project's default
    OpenGarage();
    EXPECT_EQ(Engine().GetQualityLevel(), 0);
    EXPECT_FLOAT_EQ(Cam()->farClipPlane, 150.f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Of(W()).fogStartDistance, 100.f);
    // There is no layer at all here, not merely a disabled one: this run has not applied a level
    // that wants post-processing to the camera.
    EXPECT_FALSE(Cam()->GetGameObject().GetComponent<engine::PostProcessLayer>());
    EXPECT_FALSE(W().Find("Bushes"));
    EXPECT_EQ(W().Find("QualityLabel")->GetComponent<engine::Text>()->GetText(), "1");
}

TEST_F(Quality, LevelBoundObjects) {
    // An object is active when the comparison and the flag agree. Level 2 from 1 meets the
    // condition, but with the flag false the object goes off; level 0 from 1 misses it, and with
    // the flag false the object stays on.
    const struct {
        int level;
        int from;
        bool activateIfMet;
        bool active;
    } cases[] = {{0, 1, true, false}, {0, 1, false, true}, {1, 1, true, true}, {2, 1, false, false}, {1, 2, true, false}};
    for (const auto& c : cases) {
        engine::GameObject* target = W().CreateObject("Rain");
        auto* rule = W().CreateObject("Rule")->AddComponent<DisableOnQualityLevel>();
        // Filled after AddComponent, so the component's own apply on enabling finds an empty list
        // and the direct call below decides. The null entry checks that empty handles are passed
        // over.
        rule->_dependantGOs = {target, nullptr};
        rule->activeQLandAbove = c.from;
        rule->activateIfConditionMet = c.activateIfMet;
        rule->ApplyQualitySettings(c.level);
        EXPECT_EQ(target->ActiveSelf(), c.active) << c.level << " " << c.from << " " << c.activateIfMet;
    }
}

// From the default level 1 the clicks lead to 2, wrap around to 0 and return to 1. Levels 1 and 2
// both show the HighQuality text; only 0 shows LowQuality. The far plane follows as 300 times 2,
// 0.5 and 1.
TEST_F(Quality, TheSwitchCyclesTheLevelsAndNamesThemInTheCurrentLanguage) {
    QualityPlatform::Override device(kDesktop);
    hw.AddFile("resources/Languages.json", R"({"languagesCodes":["en","ru"]})");
    W().Prefs().SetString("Language", "ru");
    engine::GameObject* camGo = W().CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    camGo->AddComponent<CameraQualitySettings>()->qualityConfigs = {{0.5f, 1.f, false}, {1.f, 1.f, true}, {2.f, 1.f, true}};

    engine::GameObject* go = W().CreateObject("QualitySwitch");
    auto* label = go->AddComponent<engine::Text>();
    auto* sw = go->AddComponent<QualitySwitch>();
    sw->CurrentFpsText = label;
    // Doubled braces in the translation are expected to come out as single ones in the label.
    sw->HighQuality = TranslatableString({{"en", "High"}, {"ru", "Высокое {{HQ}}"}});
    sw->LowQuality = TranslatableString({{"en", "Low"}, {"ru", "Низкое"}});
    sw->LowQuality.LoadTranslations();
    W().RunFrames(2);
    EXPECT_EQ(label->GetText(), "Высокое {HQ}");

    const struct {
        int level;
        const char* label;
        float far;
    } presses[] = {{2, "Высокое {HQ}", 600.f}, {0, "Низкое", 150.f}, {1, "Высокое {HQ}", 300.f}};
    for (const auto& p : presses) {
        sw->OnPointerClick();
        EXPECT_EQ(Engine().GetQualityLevel(), p.level);
        EXPECT_EQ(Stored(), p.level);
        EXPECT_EQ(label->GetText(), p.label) << p.level;
        EXPECT_FLOAT_EQ(engine::Camera::Main(W())->farClipPlane, p.far) << p.level;
    }
}

// Adds a tagged main camera and a probe with its optimizer. The probe begins in EveryFrame mode,
// so the tests can see the optimizer take over its refreshing.
class Probe : public Quality {
protected:
    void SetUp() override {
        Quality::SetUp();
        camera = W().CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        engine::GameObject* go = W().CreateObject("Probe");
        probe = go->AddComponent<engine::ReflectionProbe>();
        probe->refreshMode = engine::ReflectionProbeRefreshMode::EveryFrame;
        auto* optimizer = go->AddComponent<ReflectionProbeOptimizer>();
        optimizer->_linkedRP = probe;
    }
    /// Frames (from now) in which the probe was rendered, over `frames` frames.
    std::vector<int> RenderFrames(int frames) {
        std::vector<int> at;
        // Stepping one frame at a time ties each render to its frame number; several renders
        // within one frame would count as one entry.
        for (int i = 1; i <= frames; ++i) {
            const int before = probe->RenderCount();
            W().RunFrames(1);
            if (probe->RenderCount() != before) at.push_back(i);
        }
        return at;
    }
    engine::GameObject* camera = nullptr;
    engine::ReflectionProbe* probe = nullptr;
};

TEST_F(Probe, AStillCameraReRendersTheProbeEveryFiveSecondsCheckedEveryThirtyFrames) {
    W().Advance(1.5);  // finds the camera, waits its second
    EXPECT_EQ(probe->refreshMode, engine::ReflectionProbeRefreshMode::ViaScripting);
    const std::vector<int> at = RenderFrames(60 * 16);
    // Three renders give at least two gaps to judge; the time to the first render is not checked,
    // as it depends on when counting began.
    ASSERT_GE(at.size(), 3u);
    for (std::size_t i = 1; i < at.size(); ++i) {
        const int gap = at[i] - at[i - 1];
        // At 60 frames a second five seconds are 300 frames. Renders happen only at checks 30
        // frames apart, so a gap is a multiple of 30 and at most one check late, 330.
        EXPECT_EQ(gap % 30, 0) << gap;
        EXPECT_GE(gap, 300) << gap;
        EXPECT_LE(gap, 330) << gap;
    }
}

TEST_F(Probe, AFarMoveReRendersAtTheNextCheckAboveTheCamera) {
    W().Advance(1.5);
    RenderFrames(60 * 6);  // past the first timed render
    const int before = probe->RenderCount();
    // 30 frames cover one check. The camera first stops 29 m away, short of the 30 m that force a
    // render.
    camera->GetTransform().SetPosition({0.f, 0.f, 29.f});
    RenderFrames(30);
    EXPECT_EQ(probe->RenderCount(), before);  // under 30 m and not yet due
    // This second step is less than 3 m long, so the render it causes shows that distance is
    // measured from the last render and not from the previous check. The probe ends up 5 m above
    // the camera, at height 2 + 5 = 7.
    camera->GetTransform().SetPosition({0.f, 2.f, 31.f});
    RenderFrames(30);
    EXPECT_EQ(probe->RenderCount(), before + 1);
    EXPECT_EQ(probe->GetTransform().Position(), glm::vec3(0.f, 7.f, 31.f));
}

// Both ends of the integer range belong to it, so 0..2 spans three values.
struct IntRepeat {
    int value, min, max, expected;
};
// The value in got is computed while the table is built; what labels it in a failure message.
struct FloatCase {
    const char* what;
    float got;
    float expected;
};

TEST(QualityMath, Conversions) {
    using M = MathExtentions_Quality;
    // 3 in 0..2 wraps to 0 and -1 to 2. For -7 in 1..3, adding 3 three times gives 2. A range of
    // one value returns that value, and the reversed range 3..1 returns its min, 3.
    const IntRepeat repeats[] = {{3, 0, 2, 0}, {-1, 0, 2, 2}, {7, 0, 2, 1}, {-7, 1, 3, 2}, {5, 5, 5, 5}, {4, 3, 1, 3}};
    for (const auto& r : repeats) EXPECT_EQ(M::Repeat(r.value, r.min, r.max), r.expected) << r.value;

    // Unlike the integer form, the float Repeat leaves out the upper end: 360 becomes 0. AbsClamp
    // drops the sign before clamping, so -0.5 in 1..2 becomes 0.5 and is raised to 1. ToFloat puts
    // zero at byte 128, so 255 gives 127 / 128 = 0.9921875 and does not quite reach 1.
    const FloatCase floats[] = {
        {"repeat 370 in 0..360", M::Repeat(370.f, 0.f, 360.f), 10.f},
        {"repeat -90 in 0..360", M::Repeat(-90.f, 0.f, 360.f), 270.f},
        {"repeat the upper end", M::Repeat(360.f, 0.f, 360.f), 0.f},
        {"clamp", M::Clamp(1.5f), 1.f},
        {"clamp range", M::Clamp(-4.f, -2.f, 2.f), -2.f},
        {"abs clamp", M::AbsClamp(-3.f), 1.f},
        {"abs clamp range", M::AbsClamp(-0.5f, 1.f, 2.f), 1.f},
        {"to float 01 of 255", M::ToFloat01(255), 1.0000002f},
        {"to float 01 of 0", M::ToFloat01(0), 0.f},
        {"to float of 0", M::ToFloat(0), -1.f},
        {"to float of 128", M::ToFloat(128), 0.f},
        {"to float of 255", M::ToFloat(255), 0.9921875f},
    };
    for (const auto& f : floats) EXPECT_FLOAT_EQ(f.got, f.expected) << f.what;

    // Halves round to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
    EXPECT_EQ(M::ToInt(2.5f), 2);
    EXPECT_EQ(M::ToInt(3.5f), 4);
    EXPECT_EQ(M::ToInt(-2.5f), -2);
    // Too large for an int, the input is held at 2147483520, the largest float below 2 to the
    // power of 31.
    EXPECT_EQ(M::ToInt(1e20f), 2147483520);
    // ToByte01 takes 0..1, so 128 stands for one half; ToByte takes -1..1, so there 128 stands for
    // zero. An input of 2 is held at 255.
    EXPECT_EQ(M::ToByte01(0.5f), 128);
    EXPECT_EQ(M::ToByte01(2.f), 255);
    EXPECT_EQ(M::ToByte(-1.f), 0);
    EXPECT_EQ(M::ToByte(0.f), 128);
    EXPECT_EQ(M::ToByte(1.f), 255);
    EXPECT_EQ(M::Abs(-3), 3);
}

}  // namespace
}  // namespace game
