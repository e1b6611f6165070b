/*
 * Exercises the small frame utilities in a headless world, where the test itself supplies key
 * presses, screen size and frame time. Most tests build objects, step frames and then compare
 * component state, transforms or captured log lines. Frames are stepped before checks on destroyed
 * objects. Components that read their fields on waking are added to an inactive object, which is
 * activated once the fields are set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/render/bounding_box.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/utilities/active_checker.hpp"
#include "frame/utilities/billboard_manager.hpp"
#include "frame/utilities/combine_objects.hpp"
#include "frame/utilities/custom_composite.hpp"
#include "frame/utilities/debug_mouse_area.hpp"
#include "frame/bases/developer_settings.hpp"
#include "frame/scene_flow/dont_dest.hpp"
#include "frame/utilities/face_main_camera.hpp"
#include "frame/utilities/fade_out_panel.hpp"
#include "frame/scene_flow/gameplay_mark.hpp"
#include "frame/utilities/hide_on_platform.hpp"
#include "frame/utilities/mesh_volume_calculator.hpp"
#include "frame/utilities/remove_all_objects.hpp"
#include "frame/utilities/scale_pulse_2d.hpp"

namespace game {
namespace {

// Gives each test its own headless world. The member hw must stay declared before w, since members
// are initialised in declaration order and w is bound through hw.
class SmallUtilitiesTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();

    // Runs one frame with the key down and one after its release, so that a second call counts as
    // a new press rather than a held key.
    void PressL() {
        w.Input().OnKeyDown(engine::Key::L);
        w.Frame(0.1);
        w.Input().OnKeyUp(engine::Key::L);
        w.Frame(0.1);
    }
    void Tagged(int count) {
        for (int i = 0; i < count; ++i) w.CreateObject("junk")->SetTag("Junk");
    }
};

// Tries the key with no settings file, with the mode off and with it on. Only the last may remove
// anything.
TEST_F(SmallUtilitiesTest, DebugKeyIsOffUnlessDeveloperModeIsOn) {
    Tagged(3);
    w.CreateObject("cleaner")->AddComponent<RemoveAllObjects>()->targetTag = "Junk";
    PressL();
    EXPECT_EQ(w.FindGameObjectsWithTag("Junk").size(), 3u) << "no developer settings: off";

    hw.AddFile("resources/DeveloperSettings.json", R"({"DeveloperMode": false})");
    PressL();
    EXPECT_EQ(w.FindGameObjectsWithTag("Junk").size(), 3u);

    hw.AddFile("resources/DeveloperSettings.json", R"({"DeveloperMode": true})");
    // The world returned here is the one used from now on, so the tagged objects and the cleaner
    // are created again. Two objects are made this time, and the log line must show that number.
    engine::World& next = hw.Restart();
    for (int i = 0; i < 2; ++i) next.CreateObject("junk")->SetTag("Junk");
    next.CreateObject("cleaner")->AddComponent<RemoveAllObjects>()->targetTag = "Junk";
    engine::LogCapture cap;
    next.Input().OnKeyDown(engine::Key::L);
    next.RunFrames(2);
    EXPECT_TRUE(next.FindGameObjectsWithTag("Junk").empty());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Удалено 2 объектов с тегом 'Junk'."));
}

// Reads the real content instead of the fixture's world, so content with developer mode switched
// on fails here and the L key cannot reach players that way.
TEST_F(SmallUtilitiesTest, ShippedContentKeepsDeveloperModeOff) {
    engine::testing::HeadlessWorld shipped({.realContent = true});
    EXPECT_FALSE(DeveloperSettings::IsDeveloperMode(shipped.GetWorld()));
}

TEST_F(SmallUtilitiesTest, RemovingWithoutATagIsAnError) {
    auto* cleaner = w.CreateObject("cleaner")->AddComponent<RemoveAllObjects>();
    // The default tag is not empty, so it has to be cleared to reach the error branch.
    // RemoveTagged is called directly, which needs neither the key nor developer mode.
    cleaner->targetTag.clear();
    engine::LogCapture cap;
    EXPECT_EQ(cleaner->RemoveTagged(), 0);
    EXPECT_TRUE(cap.ContainsError("Тег не указан!"));
}

// Covers the life of the manager: it appears without being created by the test, holds one entry
// per transform, turns the billboards against the camera's forward direction and drops those that
// are gone.
TEST_F(SmallUtilitiesTest, BillboardsShareOneOrientationAndDestroyedOnesArePruned) {
    engine::GameObject* camera = w.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->GetTransform().SetEulerAngles({0, 90, 0});
    engine::GameObject* a = w.CreateObject("a");
    a->AddComponent<Billboard>();
    engine::GameObject* b = w.CreateObject("b");
    b->AddComponent<Billboard>();
    // The component on this object has already registered the same transform, so the count of 2
    // below covers a and b with no duplicate.
    BillboardManager::RegisterBillboard(&a->GetTransform());
    BillboardManager* manager = BillboardManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "BillboardManager_AutoSpawned");
    EXPECT_EQ(manager->Count(), 2u) << "registering twice keeps one entry";
    w.RunFrames(2);
    // Both billboards take the reverse of the camera's forward vector, not a direction towards its
    // position, so they end up parallel wherever they stand.
    const glm::vec3 expected = -camera->GetTransform().Forward();
    EXPECT_LT(glm::distance(a->GetTransform().Forward(), expected), 1e-4f);
    EXPECT_LT(glm::distance(b->GetTransform().Forward(), expected), 1e-4f);

    w.Destroy(b);
    w.RunFrames(2);
    EXPECT_EQ(manager->Count(), 1u);
    // Deactivation takes effect at once: no frame runs between this call and the count of 0.
    a->SetActive(false);
    EXPECT_EQ(manager->Count(), 0u);
}

// The object carries no Billboard, so nothing has made a manager beforehand. Unregistering must
// not create one just to remove an entry from it.
TEST(BillboardManager, UnregisteringWithoutAManagerMakesNone) {
    engine::testing::HeadlessWorld hw;
    engine::GameObject* go = hw->CreateObject("lonely");
    BillboardManager::UnregisterBillboard(&go->GetTransform());
    EXPECT_EQ(hw->Find("BillboardManager_AutoSpawned"), nullptr);
}

TEST_F(SmallUtilitiesTest, HideOnPlatformHidesByScaleOrDeactivation) {
    // Tests run as a desktop build.
    engine::GameObject* scaled = w.CreateObject("scaled");
    // Awake reads the flags only once, so the object is made inactive first and woken after they
    // are set. Otherwise the component would wake with its defaults and hide nothing.
    scaled->SetActive(false);
    auto* byScale = scaled->AddComponent<HideOnPlatform>();
    byScale->AvailableOnDesktop = false;
    byScale->HideWithScale = true;
    scaled->SetActive(true);
    // Scaling must leave the object active, which is what separates this mode from the
    // deactivation tested next.
    EXPECT_TRUE(scaled->ActiveSelf());
    EXPECT_EQ(scaled->GetTransform().LocalScale(), glm::vec3(0.f));

    engine::GameObject* hidden = w.CreateObject("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<HideOnPlatform>()->AvailableOnDesktop = false;
    hidden->SetActive(true);
    EXPECT_FALSE(hidden->ActiveSelf());

    engine::GameObject* shown = w.CreateObject("shown");
    shown->AddComponent<HideOnPlatform>()->AvailableOnAndroid = false;
    EXPECT_TRUE(shown->ActiveSelf());
}

TEST_F(SmallUtilitiesTest, ActiveCheckerShowsDesktopOnlyObjects) {
    engine::GameObject* mobileOnly = w.CreateObject("mobileOnly");
    // Inactive while the flag is set, for the same reason as in the platform test above: the
    // checker should decide with the final value.
    mobileOnly->SetActive(false);
    mobileOnly->AddComponent<ActiveChecker>()->activeOnMobile = true;
    mobileOnly->SetActive(true);
    EXPECT_FALSE(mobileOnly->ActiveSelf());
    engine::GameObject* desktop = w.CreateObject("desktop");
    desktop->AddComponent<ActiveChecker>();
    EXPECT_TRUE(desktop->ActiveSelf());
}

// With the default duration of 2 s the half period is 1 s. Time 0 gives weight 0 and scale 0.5;
// time 1 gives weight 1 and scale 1.5. Z must stay at 1 throughout.
TEST_F(SmallUtilitiesTest, ScalePulseGoesFromMinToMaxInHalfADuration) {
    engine::GameObject* target = w.CreateObject("target");
    auto* pulse = w.CreateObject("pulse")->AddComponent<ScalePulse2D>();
    pulse->target = target;
    w.Frame(0.0);
    EXPECT_EQ(target->GetTransform().LocalScale(), glm::vec3(0.5f, 0.5f, 1.f));
    // Ten steps of 0.1 s add up to 1 s only approximately, hence the tolerance on the peak.
    w.Advance(1.0, 0.1);
    const glm::vec3 peak = target->GetTransform().LocalScale();
    EXPECT_NEAR(peak.x, 1.5f, 1e-3f);
    EXPECT_NEAR(peak.y, 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(peak.z, 1.f);

    pulse->target = nullptr;
    engine::LogCapture cap;
    w.Frame(0.1);
    EXPECT_TRUE(cap.ContainsWarning("ScalePulse2D: Target не задан"));
}

// Update's own floor has to hold here. The half period becomes 0.005 s, so 0.013 s gives 2.6,
// wrapped to 0.6, and a scale of 1.1. The next frame, at 0.026 s, gives 5.2, wrapped to 1.2,
// weight 0.8 and a scale of 1.3.
TEST_F(SmallUtilitiesTest, ScalePulseWithAZeroDurationStaysWithinItsScales) {
    engine::GameObject* target = w.CreateObject("target");
    auto* pulse = w.CreateObject("pulse")->AddComponent<ScalePulse2D>();
    pulse->target = target;
    pulse->pulseDuration = 0.f;  // after its creation, where nothing raises it
    for (int i = 0; i < 3; ++i) {
        // The first frame stays at time 0, where an unfloored duration would compute 0/0 and put
        // NaN into the scale.
        w.Frame(i == 0 ? 0.0 : 0.013);
        const glm::vec3 scale = target->GetTransform().LocalScale();
        EXPECT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y)) << "frame " << i;
        EXPECT_GE(scale.x, 0.5f);
        EXPECT_LE(scale.x, 1.5f);
    }
}

// The rectangle is x, y, width, height around the screen centre. For 800x600 the centre is (400,
// 300), so half sizes of 100 and 50 start it at (300, 250) with size 200x100.
TEST_F(SmallUtilitiesTest, DebugMouseAreaDrawsItsRectangleCentredOnTheScreen) {
    w.Input().SetScreenSize({800, 600});
    auto* area = w.CreateObject("debug")->AddComponent<DebugMouseArea>();
    area->halfWidth = 100.f;
    area->halfHeight = 50.f;
    w.Frame(0.1);
    EXPECT_EQ(area->GetRect(), glm::vec4(300.f, 250.f, 200.f, 100.f));

    engine::RectTransform* rect = area->Area();
    ASSERT_NE(rect, nullptr);
    auto* canvas = rect->GetGameObject().GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetRenderMode(), engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(canvas->IsRootCanvas()) << "screen pixels, whatever the object sits under";
    const auto* fill = rect->GetGameObject().GetComponent<engine::Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->color, glm::vec4(1.f, 0.f, 0.f, 0.2f));
    // The overlay must not catch pointer events meant for the interface beneath it.
    EXPECT_FALSE(fill->raycastTarget);
    // Screen pixels of the drawn quad: lower-left and upper-right corners.
    const auto corners = [](const engine::RectTransform& r) {
        const auto c = r.GetWorldCorners();
        return glm::vec4(c[0].x, c[0].y, c[2].x, c[2].y);
    };
    EXPECT_EQ(corners(*rect), glm::vec4(300.f, 250.f, 500.f, 350.f));
    ASSERT_EQ(rect->ChildCount(), 4) << "the outline's four sides";
    for (engine::Transform* child : rect->Children()) {
        const auto* edge = child->GetGameObject().GetComponent<engine::Image>();
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->color, glm::vec4(1.f, 0.f, 0.f, 1.f));
    }

    // The new centre is (200, 150) and the half sizes are unchanged, so the corners move to (100,
    // 100) and (300, 200).
    w.Input().SetScreenSize({400, 300});
    w.Frame(0.1);
    EXPECT_EQ(corners(*rect), glm::vec4(100.f, 100.f, 300.f, 200.f)) << "follows the screen";

    // The canvas is a separate thing to keep in step: it hides and shows with the component and
    // must not outlive its object.
    area->SetEnabled(false);
    EXPECT_FALSE(canvas->GetGameObject().ActiveSelf());
    area->SetEnabled(true);
    EXPECT_TRUE(canvas->GetGameObject().ActiveSelf());
    w.Destroy(&area->GetGameObject());
    w.Frame(0.1);
    EXPECT_EQ(w.FindObjectOfType<engine::Canvas>(true), nullptr) << "the overlay goes with it";
}

// A later instance gives way together with its whole object, while the static pointer stays on the
// first one.
TEST_F(SmallUtilitiesTest, DontDestKeepsTheFirstInstance) {
    auto* first = w.CreateObject("first")->AddComponent<DontDest>();
    w.CreateObject("second")->AddComponent<DontDest>();
    w.Frame(0.1);
    EXPECT_EQ(DontDest::instance(), first);
    EXPECT_EQ(w.Find("second"), nullptr);
}

TEST(GameplayMark, StartAndStopRaiseOnlyOnChange) {
    int starts = 0, stops = 0, loads = 0;
    GameplayMark::OnGameplayStart().Add([&] { ++starts; });
    GameplayMark::OnGameplayStop().Add([&] { ++stops; });
    GameplayMark::OnLoadingStart().Add([&] { ++loads; });
    // Stopping before any start changes nothing and must raise nothing. The second start is
    // likewise silent, whereas loading keeps no such state and raises on both calls.
    GameplayMark::GameplayStop();
    GameplayMark::GameplayStart();
    GameplayMark::GameplayStart();
    EXPECT_TRUE(GameplayMark::IsInGameplay());
    GameplayMark::GameplayStop();
    GameplayMark::LoadingStart();
    GameplayMark::LoadingStart();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(loads, 2);
}

// A missing camera costs one warning and switches the component off. The second half creates the
// tagged camera first, so a new component finds it and stays enabled.
TEST_F(SmallUtilitiesTest, FaceMainCameraDisablesItselfWithoutACamera) {
    auto* lost = w.CreateObject("lost")->AddComponent<FaceMainCamera>();
    engine::LogCapture cap;
    w.Frame(0.1);
    EXPECT_FALSE(lost->Enabled());
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 1);

    engine::GameObject* camera = w.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    auto* found = w.CreateObject("found")->AddComponent<FaceMainCamera>();
    w.Frame(0.1);
    EXPECT_TRUE(found->Enabled());
    EXPECT_EQ(found->CameraTransform(), &camera->GetTransform());
}

TEST_F(SmallUtilitiesTest, FadeOutPanelFadesOnceAndLetsThePointerThrough) {
    engine::GameObject* panelObject = w.CreateObject("panel");
    auto* group = panelObject->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.8f;
    auto* fade = w.CreateObject("fader")->AddComponent<FadeOutPanel>();
    fade->panel = group;
    fade->fadeDuration = 1.f;
    // Steps of 0.125 s are exact in binary, so this stops at precisely half of the 1 s fade.
    w.Advance(0.5, 0.125);
    EXPECT_GT(group->alpha, 0.f);
    EXPECT_LT(group->alpha, 0.8f);
    // Raycasts stay blocked while the panel is still partly visible and are released only once
    // alpha has reached 0.
    EXPECT_TRUE(group->blocksRaycasts);
    w.Advance(1.0, 0.125);
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);

    engine::LogCapture cap;
    // A fader without a panel must log exactly one error in its first frame.
    w.CreateObject("unset")->AddComponent<FadeOutPanel>();
    w.Frame(0.1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1);
}

// The root stands at x = 10 to expose an offset applied twice, and the inactive part at x = 6 to
// expose a hidden mesh being merged.
TEST_F(SmallUtilitiesTest, CombineObjectsMergesActiveChildMeshesWhereTheyStood) {
    engine::GameObject* root = w.CreateObject("root");
    root->GetTransform().SetPosition({10, 0, 0});
    const auto part = [&](const char* name, glm::vec3 local, bool active) {
        engine::GameObject* go = w.CreateObject(name);
        // Parented without keeping the world position, then placed locally, so the positions given
        // are relative to the root.
        go->GetTransform().SetParent(&root->GetTransform(), false);
        go->GetTransform().SetLocalPosition(local);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube));
        go->AddComponent<engine::MeshRenderer>();
        go->SetActive(active);
        return go;
    };
    part("a", {0, 0, 0}, true);
    part("b", {3, 0, 0}, true);
    part("hidden", {6, 0, 0}, false);
    auto* combiner = root->AddComponent<CombineObjects>();
    engine::GameObject* combined = combiner->Combine();
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->Name(), "CombinedObject");
    EXPECT_EQ(combined->GetTransform().Position(), glm::vec3(10, 0, 0));
    const auto mesh = combined->GetComponent<engine::MeshFilter>()->GetSharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "CombinedMesh");
    // Taken from the primitive itself, so the expected total does not depend on how many vertices
    // a cube is built from.
    const size_t cube = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube)->vertices.size();
    EXPECT_EQ(mesh->vertices.size(), 2 * cube);
    // Two unit cubes, the second 3 m along: the merged box spans -0.5..3.5 locally.
    EXPECT_NEAR(MeshVolumeCalculator::GetMeshVolume(combined), 2.f, 1e-4f);
    const engine::BoundingBox bounds = mesh->Bounds();
    EXPECT_NEAR(glm::distance(bounds.Min(), glm::vec3(-0.5f, -0.5f, -0.5f)), 0.f, 1e-4f)
        << "the root's offset is applied once, by the combined object's own position";
    EXPECT_NEAR(glm::distance(bounds.Max(), glm::vec3(3.5f, 0.5f, 0.5f)), 0.f, 1e-4f);
    // The parts leave the root by the end of a frame, the inactive one included, although its mesh
    // was not merged.
    w.Frame(0.1);
    EXPECT_EQ(root->GetTransform().ChildCount(), 0) << "the old parts are destroyed";

    engine::LogCapture cap;
    EXPECT_EQ(w.CreateObject("empty")->AddComponent<CombineObjects>()->Combine(), nullptr);
    EXPECT_TRUE(cap.ContainsWarning("Нет подходящих объектов для объединения."));
}

TEST(CustomComposite, ScalesTheStrongestStickControl) {
    CustomComposite composite;
    composite.scaleFactor = 2.f;
    const glm::vec2 sticks[] = {{0.1f, 0.f}, {0.f, -0.5f}, {0.3f, 0.f}};
    EXPECT_EQ(composite.ReadValue(sticks, 1.5f), glm::vec2(0.f, -1.5f));
    EXPECT_EQ(composite.ReadValue({}, 1.f), glm::vec2(0.f));
}

// With a corner at the origin, the three faces through it contribute nothing and the other six
// triangles give 1/6 each, together 1.
TEST(MeshVolumeCalculator, UnitCubeHasVolumeOneWherever) {
    const std::vector<glm::vec3> v = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const std::vector<std::uint32_t> tris = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                             3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    EXPECT_NEAR(MeshVolumeCalculator::GetMeshVolume(v, tris, glm::mat4(1.f)), 1.f, 1e-5f);
    // Scale 2 on each axis makes the volume 2 * 2 * 2 = 8. The translation puts the origin outside
    // the cube, so the signed parts really have to cancel. The fourth column is replaced whole,
    // which also resets w to 1.
    glm::mat4 moved(2.f);
    moved[3] = glm::vec4(5, -3, 2, 1);
    EXPECT_NEAR(MeshVolumeCalculator::GetMeshVolume(v, tris, moved), 8.f, 1e-4f);
    EXPECT_FLOAT_EQ(MeshVolumeCalculator::SignedVolumeOfTriangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.f / 6.f);
    engine::LogCapture cap;
    EXPECT_EQ(MeshVolumeCalculator::GetMeshVolume(nullptr), 0.f);
    EXPECT_TRUE(cap.ContainsError("the object is null"));
}

}  // namespace
}  // namespace game
