// The front end drawing for real: a private X server (Xvfb) with Mesa's
// software renderer, one hidden window per test, images read back and looked
// at pixel by pixel. Skipped only where Xvfb is not installed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/frontend.hpp"
#include "app/image_file.hpp"
#include "app/xvfb_server.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/outline.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/post_effects.hpp"
#include "engine/render/post_process_layer.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/volume.hpp"
#include "engine/save/atomic_file.hpp"
#include "engine/save/test_temp_dir.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/game_components.hpp"
#include "frame/interface/camera_image_converter.hpp"
#include "frame/wallet/coins.hpp"
#include "engine/register/engine_components.hpp"
#include "frame/utilities/debug_mouse_area.hpp"

namespace frontend {
namespace {

/// One private X server for the whole test process: the window system stays connected
/// to the display it first opened (see Window), so the server lives until the process ends.
XvfbServer* SharedDisplay(std::string& why) {
    // Function-local statics run their initialisers once, at the first call. A failed start is
    // therefore remembered too: later calls return null with the same reason instead of trying
    // again. failure comes first because Start writes into it while server is being initialised.
    static std::string failure;
    static std::unique_ptr<XvfbServer> server = XvfbServer::Start(failure);
    why = failure;
    return server.get();
}

// Channels from 0 to 255, held as int so that the colour tests can subtract and multiply them
// freely.
struct Rgba {
    int r, g, b, a;
};

// Four bytes per pixel, rows stored from the bottom: in an image 320 wide, (5, 2) starts at byte
// (2 * 320 + 5) * 4 = 2580. There is no range check, so x and y must lie inside the image.
Rgba At(const ImageData& img, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

/// Pixels in [x0, x1) x [y0, y1) (rows from the bottom) that `test` accepts.
int Count(const ImageData& img, const std::function<bool(Rgba)>& test, int x0 = 0, int y0 = 0, int x1 = -1,
          int y1 = -1) {
    // A negative end stands for the image's own edge, so Count(img, test) looks at the whole
    // picture.
    if (x1 < 0) x1 = img.width;
    if (y1 < 0) y1 = img.height;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(At(img, x, y));
    return n;
}

// Wide bands instead of exact colours, so that filtering and shading do not upset a count. The
// bands leave gaps: a blended edge pixel such as (120, 0, 0) is neither Reddish nor Dark, which is
// why many checks ask for a minimum count and not a precise one.
bool Reddish(Rgba p) { return p.r > 150 && p.g < 80 && p.b < 80; }
bool Greenish(Rgba p) { return p.g > 150 && p.r < 80 && p.b < 80; }
bool Whitish(Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool Dark(Rgba p) { return p.r < 30 && p.g < 30 && p.b < 30; }

// Gives each test a fresh world and a hidden 320x240 front end drawing it. A test fills the world
// through the helpers, calls Draw and counts pixels in the returned image. The front end works on
// the world by reference, so it is released in TearDown while the world still exists.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed ASSERT here also keeps the test body from running, so the bodies can
        // use fe without checking it.
        if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
        std::string why;
        // The display has to be up before Frontend::Create opens a window on it.
        ASSERT_TRUE(SharedDisplay(why)) << why;
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        FrontendOptions o;
        o.hidden = true;
        o.audio = false;
        o.window.width = 320;
        o.window.height = 240;
        fe = Frontend::Create(world, o);
        ASSERT_TRUE(fe) << "no window on the private display";
    }
    void TearDown() override { fe.reset(); }

    // Runs whole frames in the order events, world step, render, and reads back just the last one.
    // Tests ask for more than one frame when something needs time, such as particles spreading or
    // a queued request being served.
    ImageData Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            fe->PumpEvents();
            world.RunFrames(1);
            fe->Render();
        }
        return fe->ReadFrame();
    }
    // The background is opaque black, so any bright pixel in the image comes from something a test
    // put there. Without a rotation the camera looks along +Z. Each camera made here is tagged
    // MainCamera; a test that adds a second one has to change that tag.
    engine::Camera* MakeCamera(glm::vec3 position = glm::vec3(0.f)) {
        auto* go = world.CreateObject("Camera");
        go->SetTag("MainCamera");
        go->GetTransform().SetPosition(position);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = glm::vec4(0.f, 0.f, 0.f, 1.f);
        return cam;
    }
    // Unlit by default, so the image shows the material's colour whatever lights exist; pass lit
    // to have the Standard shader react to them. Each call makes its own material, so changing one
    // shape's colour or texture leaves the others alone. The object is named after its mesh.
    engine::GameObject* Shape(const char* mesh, glm::vec3 position, glm::vec4 color, bool lit = false) {
        auto* go = world.CreateObject(mesh);
        go->GetTransform().SetPosition(position);
        go->AddComponent<engine::MeshFilter>()->SetMeshName(mesh);
        auto material = std::make_shared<engine::Material>(lit ? "Standard" : "Unlit/Color");
        material->SetColor(color);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return go;
    }
    // No scaler is added, so rects in these tests are measured directly in pixels.
    engine::Canvas* MakeCanvas() {
        auto* go = world.CreateObject("Canvas");
        return go->AddComponent<engine::Canvas>();
    }
    // With anchors and pivot all at (0, 0), the anchored position is the lower-left corner and the
    // size delta is the full size: min (200, 160) and max (300, 220) give a 100x60 rect at (200,
    // 160). Under a nested parent the coordinates count from that parent's lower-left corner
    // instead.
    engine::RectTransform* Rect(engine::Transform& parent, glm::vec2 min, glm::vec2 max) {
        // Anchored at the bottom-left: min/max are pixels of the 320x240 screen.
        auto* rt = world.CreateObject("rect")->ReplaceTransform<engine::RectTransform>();
        rt->SetParent(&parent, false);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(min);
        rt->SetSizeDelta(max - min);
        return rt;
    }

    // Has to stay above world, which binds to it, and above fe, since members are destroyed in
    // reverse order.
    engine::testing::HeadlessWorld hw;
    engine::World& world = hw.GetWorld();
    std::unique_ptr<Frontend> fe;
};

TEST_F(WindowTest, PlusXIsDrawnOnTheRightAndPlusYAtTheTop) {
    MakeCamera();
    // The unit cube spans x from 1 to 2, wholly right of the camera's axis; the green one does the
    // same upwards. That is why the opposite half of the image can be required to hold no such
    // pixel at all.
    Shape("Cube", {1.5f, 0.f, 6.f}, {1, 0, 0, 1});
    Shape("Cube", {0.f, 1.5f, 6.f}, {0, 1, 0, 1});
    const ImageData img = Draw();
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 240);
    // The halves meet at the image's middle, x 160 and y 120. A mirrored picture would move the
    // colours into the other half and fail both the minimum and the zero check.
    EXPECT_GT(Count(img, Reddish, 160, 0, 320, 240), 200);
    EXPECT_EQ(Count(img, Reddish, 0, 0, 160, 240), 0) << "+X is the camera's right";
    EXPECT_GT(Count(img, Greenish, 0, 120, 320, 240), 200);
    EXPECT_EQ(Count(img, Greenish, 0, 0, 320, 120), 0) << "+Y is up; image rows count from the bottom";
    EXPECT_TRUE(Dark(At(img, 5, 5)));
}

TEST_F(WindowTest, FrontFacesAreClockwiseAndBackFacesAreCulled) {
    MakeCamera();
    // The quad faces -Z, towards a camera looking along +Z.
    Shape("Quad", {-1.f, 0.f, 4.f}, {1, 0, 0, 1});
    // Both quads are in one picture on purpose: the red one has to appear, so an empty image or
    // culling of the wrong side cannot pass as success.
    engine::GameObject* away = Shape("Quad", {1.f, 0.f, 4.f}, {0, 1, 0, 1});
    away->GetTransform().SetEulerAngles({0.f, 180.f, 0.f});
    const ImageData img = Draw();
    EXPECT_GT(Count(img, Reddish), 500) << "a quad facing the camera is drawn";
    EXPECT_EQ(Count(img, Greenish), 0) << "the same quad turned away shows its back, which is culled";
}

TEST_F(WindowTest, TheSunLightsWhatFacesItAndFogFadesTheDistance) {
    MakeCamera();
    auto* sun = world.CreateObject("Sun");
    // Shining along +Z, like the camera looks: faces towards the camera are lit.
    sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;
    engine::RenderSettings& settings = engine::RenderSystem::Of(world).Settings();
    // Without ambient light the sun is what makes the quad bright, so turning it away later must
    // leave the quad dark.
    settings.ambientLight = glm::vec4(0.f);
    Shape("Quad", {-0.8f, 0.f, 3.f}, {1, 1, 1, 1}, true);
    const ImageData lit = Draw();
    EXPECT_GT(Count(lit, Whitish), 500);

    // The light now shines along -Z and reaches the quad from behind.
    sun->GetTransform().SetEulerAngles({0.f, 180.f, 0.f});
    const ImageData unlit = Draw();
    EXPECT_EQ(Count(unlit, Whitish), 0) << "lit from behind, the quad is dark";

    settings.fog = true;
    settings.fogMode = engine::FogMode::Linear;
    settings.fogColor = glm::vec4(0.f, 1.f, 0.f, 1.f);
    // The quad is 3 units away and the linear fog is complete at 1, so its share, 3 / 1, is capped
    // at full. The sun is still turned away, so any green comes from the fog and not from a lit
    // surface.
    settings.fogStartDistance = 0.f;
    settings.fogEndDistance = 1.f;
    EXPECT_GT(Count(Draw(), Greenish), 500) << "beyond the fog's end only its colour is seen";
}

TEST_F(WindowTest, RenderRequestsCaptureIconsIntoTextures) {
    engine::Camera* cam = MakeCamera();
    // The alpha of 0 is what the corner check below reads back; the helper's opaque black would
    // make the icon's background solid.
    cam->backgroundColor = glm::vec4(0.f);
    Shape("Sphere", {0.f, 0.f, 2.f}, {1, 0, 0, 1});
    std::shared_ptr<engine::Texture2D> icon;
    // The callback stores the result through a reference to icon, so icon must live until the
    // frames below have run. The sides, 64 and 48, differ from each other and from the window's,
    // which would expose swapped sides or a picture taken at window size.
    engine::RenderSystem::Of(world).Requests().Request(engine::Handle<engine::Camera>(cam), 64, 48,
                                                       [&](std::shared_ptr<engine::Texture2D> t) { icon = t; });
    Draw(2);
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->Width(), 64);
    ASSERT_EQ(icon->Height(), 48);
    // (32, 24) is the middle of the 64x48 icon, where the sphere is; (1, 1) lies in a corner
    // outside it.
    const glm::vec4 centre = icon->GetPixel(32, 24);
    EXPECT_GT(centre.r, 0.6f);
    EXPECT_LT(centre.g, 0.3f);
    EXPECT_FLOAT_EQ(centre.a, 1.f);
    EXPECT_FLOAT_EQ(icon->GetPixel(1, 1).a, 0.f) << "the background stays transparent for icons";
}

// A car part pictured by the icon service from the shipped "FavIconTaker" template: the
// part fills the middle of the icon, the rest stays transparent, and nothing of the
// scene around it (a green wall right in front of the main camera) gets in.
TEST_F(WindowTest, TheIconServicePicturesACarPartOnATransparentBackground) {
    // The icon template is built from game components, so their types are registered before it is
    // used.
    game::RegisterGameComponents();
    std::ifstream templateFile(std::string(GARAGE_SOURCE_DIR) + "/content/templates/FavIconTaker.json");
    ASSERT_TRUE(templateFile);
    // Puts the shipped template into this test's content, so the service is tried with the same
    // data the game uses.
    hw.AddFile("templates/FavIconTaker.json", std::string((std::istreambuf_iterator<char>(templateFile)),
                                                          std::istreambuf_iterator<char>()));
    MakeCamera();
    // The wall is 20 units wide and 1 unit from the main camera. If the icon were taken of the
    // live scene, it could show up as green pixels.
    Shape("Quad", {0.f, 0.f, 1.f}, {0, 1, 0, 1})->GetTransform().SetLocalScale({20.f, 20.f, 1.f});
    // The part as a template would hold it: inactive, a red caliper on a grey disc.
    engine::GameObject* part = Shape("Cube", {3.f, 0.f, 0.f}, {1, 0, 0, 1});
    part->GetTransform().SetLocalScale({1.f, 0.6f, 0.4f});
    engine::GameObject* disc = Shape("Cylinder", {0.f, 0.f, 0.5f}, {0.5f, 0.5f, 0.5f, 1});
    // With false the disc keeps its local values, so its position, rotation and scale count
    // relative to the caliper and not to the world. The caliper's uneven scale applies to it as
    // well.
    disc->GetTransform().SetParent(&part->GetTransform(), false);
    disc->GetTransform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    disc->GetTransform().SetLocalScale({1.6f, 0.1f, 1.6f});
    part->SetActive(false);

    game::CameraImageConverter* icons = game::CameraImageConverter::Instance(world);
    ASSERT_NE(icons, nullptr);
    // No frame has been drawn yet: the instant call has to return a finished picture by itself,
    // without waiting for Draw.
    std::shared_ptr<engine::Texture2D> icon =
        icons->GetTexture2DInstant(game::CameraImageConverter::ScreenshotRequest(part));
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->Width(), 256);
    ASSERT_EQ(icon->Height(), 128);
    // The three counts are strict about alpha: red wants nearly full alpha and clear wants exactly
    // 0. Soft edge pixels fall in between and are counted by neither.
    int red = 0, green = 0, clear = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            const glm::vec4 p = icon->GetPixel(x, y);
            red += p.r > 0.6f && p.g < 0.3f && p.a > 0.99f;
            green += p.g > 0.6f && p.r < 0.3f;
            clear += p.a == 0.f;
        }
    const glm::vec4 centre = icon->GetPixel(128, 64);
    EXPECT_GT(centre.r, 0.6f) << "the caliper faces the icon camera";
    EXPECT_EQ(centre.a, 1.f);
    EXPECT_GT(red, 1500);
    EXPECT_EQ(green, 0) << "the scene around it is not in the icon";
    // A quarter of the 256 * 128 = 32768 pixels, so at least 8192 must be fully transparent.
    EXPECT_GT(clear, 256 * 128 / 4) << "the background is transparent";
    EXPECT_EQ(icon->GetPixel(2, 2).a, 0.f);
    EXPECT_FALSE(part->ActiveSelf()) << "the template itself is left as it was";
    // The copy made for the picture may last until the end of a frame, so one is run before
    // looking for leftovers.
    Draw(1);
    int copies = 0;
    // Shape named the part "Cube" after its mesh, so a copy of it that stayed behind would be
    // found under "Cube(Clone)".
    world.ForEachObject([&](engine::GameObject& go) { copies += go.Name() == "Cube(Clone)"; }, true);
    EXPECT_EQ(copies, 0) << "the copy is gone after the frame";
}

TEST_F(WindowTest, CamerasWithTargetsFeedMaterialsAndRenderOnRequest) {
    MakeCamera();
    // A security monitor: a second camera films a red cube into a texture shown on a quad.
    auto target = std::make_shared<engine::RenderTexture>(64, 64);
    // 100 units to the side, so that each camera sees its own objects and not the other's. The tag
    // is changed next because the helper makes every camera a MainCamera, and the first one should
    // remain the main view.
    engine::Camera* monitorCam = MakeCamera({100.f, 0.f, 0.f});
    monitorCam->GetGameObject().SetTag("Untagged");
    monitorCam->targetTexture = target;
    Shape("Cube", {100.f, 0.f, 2.f}, {1, 0, 0, 1});
    engine::GameObject* screen = Shape("Quad", {0.f, 0.f, 2.f}, {1, 1, 1, 1});
    // The quad's material is unlit white, so the texture's colours reach the screen unchanged and
    // the filmed cube stays red.
    screen->GetComponent<engine::MeshRenderer>()->GetSharedMaterial()->SetMainTexture(target);
    const ImageData img = Draw();
    EXPECT_GT(Count(img, Reddish, 100, 60, 220, 180), 2000) << "the quad shows what the other camera sees";
    EXPECT_TRUE(target->IsCreated());

    EXPECT_TRUE(target->Pixels().empty() || target->Pixels()[0] == 0) << "no read-back without a request";
    // Drawing into the target during a frame leaves the image on the GPU; this explicit call is
    // what fills Pixels() on the CPU side.
    monitorCam->Render();
    ASSERT_EQ(target->Pixels().size(), 64u * 64u * 4u);
    // Byte offset of the red channel at pixel (32, 32) in the 64x64 image: (32 * 64 + 32) * 4 =
    // 8320.
    const std::size_t centre = (32u * 64u + 32u) * 4u;
    EXPECT_GT(target->Pixels()[centre], 150) << "Render() reads the image back into the texture";
}

TEST_F(WindowTest, LinesParticlesAndOutlinesAreDrawn) {
    MakeCamera();
    auto* line = world.CreateObject("Line")->AddComponent<engine::LineRenderer>();
    // At y -1 the line runs below the camera's axis, so it must stay out of the rows from 120 up.
    line->SetPositions({{-3.f, -1.f, 5.f}, {3.f, -1.f, 5.f}});
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = glm::vec4(0, 1, 0, 1);
    const ImageData withLine = Draw();
    // The line runs across the lower part of the image.
    EXPECT_GT(Count(withLine, Greenish, 0, 0, 320, 120), 300);
    EXPECT_EQ(Count(withLine, Greenish, 0, 120, 320, 240), 0);
    // Hidden before the next picture, so that each part of the test judges its own drawing.
    line->GetGameObject().SetActive(false);

    engine::GameObject* cube = Shape("Cube", {0.f, 0.f, 5.f}, {1, 0, 0, 1});
    auto* outline = cube->AddComponent<engine::Outline>();
    // White around red: the two counts can tell the rim from the cube, and an outline painted over
    // the cube would make the red count fail.
    outline->outlineColor = glm::vec4(1.f);
    outline->outlineWidth = 4.f;
    const ImageData outlined = Draw();
    EXPECT_GT(Count(outlined, Whitish), 100) << "a white rim around the red cube";
    EXPECT_GT(Count(outlined, Reddish), 500) << "the cube itself is not covered";
    cube->SetActive(false);

    auto* ps = world.CreateObject("Sparks")->AddComponent<engine::ParticleSystem>();
    ps->GetTransform().SetPosition({0.f, 0.f, 5.f});
    ps->startColor = glm::vec4(1.f, 1.f, 0.f, 1.f);
    ps->startSize = 0.5f;
    ps->startSpeed = 0.5f;
    ps->Emit(30);
    // Ten frames give the 30 particles time to move apart; at speed 0.5 they stay near their start
    // in front of the camera.
    const ImageData sparks = Draw(10);
    // The bar is lower than in the other colour tests so that faint, blended particles count too.
    // Red and green together without blue mark them as yellow.
    EXPECT_GT(Count(sparks, [](Rgba p) { return p.r > 60 && p.g > 60 && p.b < 30; }), 50);
}

TEST_F(WindowTest, PostProcessingDistortsAndSplitsColours) {
    engine::Camera* cam = MakeCamera();
    // Added before the first picture, so that plain shows the layer without any volume. The later
    // differences then come from the effects alone.
    cam->GetGameObject().AddComponent<engine::PostProcessLayer>();
    // A white post near the right edge.
    engine::GameObject* post = Shape("Cube", {2.5f, 0.f, 5.f}, {1, 1, 1, 1});
    // The post stands away from the middle because lens distortion and colour splitting grow with
    // the distance from the image centre.
    post->GetTransform().SetLocalScale({0.3f, 10.f, 0.3f});
    auto splitPixels = [](const ImageData& img) {
        // White and black both have equal red and blue, so a difference above 40 can only come
        // from channels sampled at different places.
        return Count(img, [](Rgba p) { return std::abs(p.r - p.b) > 40; });
    };
    const ImageData plain = Draw();
    EXPECT_EQ(splitPixels(plain), 0);

    auto profile = std::make_shared<engine::VolumeProfile>();
    profile->Add<engine::ChromaticAberration>(true)->intensity.Override(1.f);
    profile->Add<engine::LensDistortion>(true)->intensity.Override(0.5f);
    world.CreateObject("Volume")->AddComponent<engine::Volume>()->SetSharedProfile(profile);
    const ImageData split = Draw();
    EXPECT_GT(splitPixels(split), 50) << "red and blue are drawn from different places";
    int moved = 0;
    // Follows the middle row, y 120, and counts each x where white turned into something else or
    // the reverse. An unmoved post would give 0.
    for (int x = 0; x < 320; ++x) moved += Whitish(At(plain, x, 120)) != Whitish(At(split, x, 120));
    EXPECT_GT(moved, 0) << "the lens moved the post";
}

TEST_F(WindowTest, InterfaceDrawsOverTheSceneClippedByMasks) {
    MakeCamera();
    Shape("Cube", {0.f, 0.f, 3.f}, {1, 0, 0, 1});
    engine::Canvas* canvas = MakeCanvas();
    // The edges lie on whole pixels, so the count can be exact: 100 * 60 = 6000, with no
    // half-covered border.
    Rect(canvas->GetTransform(), {0, 0}, {100, 60})->GetGameObject().AddComponent<engine::Image>()->color =
        glm::vec4(0, 1, 0, 1);
    // A scroll view's viewport: its content is four times its size but only shows inside it.
    engine::RectTransform* viewport = Rect(canvas->GetTransform(), {200, 160}, {300, 220});
    viewport->GetGameObject().AddComponent<engine::RectMask2D>();
    // Relative to the viewport, so on screen it would span x 100 to 500 and y 60 to 460. It covers
    // the viewport completely and sticks out on every side, which makes both missing content and
    // missing clipping visible.
    engine::RectTransform* content = Rect(*viewport, {-100, -100}, {300, 300});
    content->GetGameObject().AddComponent<engine::Image>()->color = glm::vec4(1.f);
    auto* faded = Rect(canvas->GetTransform(), {0, 200}, {60, 240})->GetGameObject().AddComponent<engine::Image>();
    // The image keeps its own colour; the group on the same object is what has to hide it. Its
    // rect in the top-left corner is away from the red cube, so anything brighter than 30 there
    // would be the image itself.
    faded->GetGameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.f;

    const ImageData img = Draw();
    EXPECT_EQ(Count(img, Greenish, 0, 0, 100, 60), 100 * 60) << "the image covers its rect exactly";
    EXPECT_GT(Count(img, Reddish), 1000) << "the scene is still seen around it";
    EXPECT_EQ(Count(img, Whitish, 200, 160, 300, 220), 100 * 60);
    // The same number as inside the viewport, now taken over the whole picture: an equal count
    // means no white pixel lies elsewhere.
    EXPECT_EQ(Count(img, Whitish), 100 * 60) << "nothing of the content outside the viewport";
    EXPECT_EQ(Count(img, [](Rgba p) { return p.r > 30 || p.g > 30 || p.b > 30; }, 0, 200, 60, 240), 0)
        << "a group at alpha 0 hides its graphics";
}

TEST_F(WindowTest, TheDebugAreaIsATranslucentRedBoxWithAnOutlineAtTheScreenCentre) {
    MakeCamera();
    // The half sizes are measured from the screen centre (160, 120): 160 - 60 = 100 to 220 across,
    // 120 - 40 = 80 to 160 up.
    auto* area = world.CreateObject("Debug")->AddComponent<game::DebugMouseArea>();
    area->halfWidth = 60.f;
    area->halfHeight = 40.f;
    const ImageData img = Draw(2);
    // The box spans x 100..220, y 80..160 of the 320x240 screen, drawn over black.
    const auto faintRed = [](Rgba p) { return p.r > 35 && p.r < 70 && p.g < 15 && p.b < 15; };
    // Red at alpha 0.2 over black is 0.2 * 255 = 51, inside the band from 35 to 70. The area
    // counted starts 4 pixels inside the box, which keeps it off the brighter outline: 112 * 72
    // pixels.
    EXPECT_EQ(Count(img, faintRed, 104, 84, 216, 156), 112 * 72) << "alpha 0.2 of red inside";
    EXPECT_EQ(Count(img, Reddish, 100, 80, 102, 160), 2 * 80) << "the left side of the outline";
    EXPECT_EQ(Count(img, Reddish, 100, 158, 220, 160), 120 * 2) << "the top side";
    // Stops 2 pixels short of the box's edge at y 80, as the next check does on the right by
    // starting at x 222.
    EXPECT_EQ(Count(img, [](Rgba p) { return !Dark(p); }, 0, 0, 320, 78), 0) << "nothing outside the box";
    EXPECT_EQ(Count(img, [](Rgba p) { return !Dark(p); }, 222, 0, 320, 240), 0);
}

TEST_F(WindowTest, ContentImagesKeepTheirTopAtTheTop) {
    // A 2x2 picture: red and green along the bottom row, blue and white along the top.
    engine::testing::TestTempDir dir;
    // Rows are listed from the bottom, as in every ImageData here: red and green first, then blue
    // and white. All four corners differ, so a flip along either axis or a rotation changes at
    // least two of them.
    ImageData picture{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    ASSERT_TRUE(WritePng(dir / "p.png", picture));
    const std::string bytes = *engine::ReadFile(dir / "p.png");
    // Stored in both folders so that the interface image and the material in the scene can each
    // find it by the bare name.
    hw.AddFile("sprites/flag.png", bytes);
    hw.AddFile("textures/flag.png", bytes);
    MakeCamera();
    engine::GameObject* quad = Shape("Quad", {0.f, 0.f, 1.2f}, {1, 1, 1, 1});
    quad->GetComponent<engine::MeshRenderer>()->GetSharedMaterial()->SetTexture("_MainTex", "flag");
    engine::Canvas* canvas = MakeCanvas();
    auto* image = Rect(canvas->GetTransform(), {0, 0}, {80, 80})->GetGameObject().AddComponent<engine::Image>();
    image->sprite = "flag";

    const ImageData img = Draw();
    // Each picture pixel is stretched to 40x40 on the 80-pixel image. The samples at 20 and 60 are
    // the middles of those cells, far from the seams where filtering may mix two colours.
    EXPECT_TRUE(Reddish(At(img, 20, 20)));
    EXPECT_TRUE(Greenish(At(img, 60, 20)));
    const Rgba topLeft = At(img, 20, 60);
    EXPECT_TRUE(topLeft.b > 150 && topLeft.r < 80) << "the picture's top row is drawn at the top";
    EXPECT_TRUE(Whitish(At(img, 60, 60)));
    EXPECT_EQ(image->spriteSize, glm::vec2(2.f)) << "the image learns its sprite's size";
    // The same picture on a quad in the scene, seen from the front (it spans x 73..247, y 33..207).
    EXPECT_TRUE(Reddish(At(img, 116, 76)));
    EXPECT_TRUE(Greenish(At(img, 203, 76)));
    EXPECT_TRUE(Whitish(At(img, 203, 163)));
}

TEST_F(WindowTest, LabelsShowTheirGlyphsWhereTheyAre) {
    MakeCamera();
    engine::Canvas* canvas = MakeCanvas();
    auto* label = Rect(canvas->GetTransform(), {10, 180}, {310, 230})->GetGameObject().AddComponent<engine::Text>();
    // Cyrillic letters, digits and a slash in one label, so the font has to supply more than Latin
    // glyphs.
    label->SetText("Гараж 24/7");
    label->fontSize = 32;
    const ImageData img = Draw();
    const int inside = Count(img, Whitish, 10, 180, 310, 230);
    EXPECT_GT(inside, 150) << "the glyphs are drawn in the label's rect";
    // The whole picture minus the label's rect: no glyph pixel may spill outside.
    EXPECT_EQ(Count(img, Whitish) - inside, 0);
    EXPECT_GT(Count(img, Dark, 10, 180, 310, 230), inside) << "glyphs, not a filled box";
}

// The shipped garage scene in a window: its money counter shows the wallet and
// changes when money is paid. With GARAGE_TEST_SCREENSHOTS set to a folder, both
// steps are written there as PNGs for a person to look at.
TEST(ShellWindow, TheGarageMoneyCounterChangesWhenMoneyIsPaid) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(SharedDisplay(why)) << why;
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::testing::HeadlessWorld hw({.realContent = true});
    engine::World& world = hw.GetWorld();
    // Written before LoadScene, so that whatever starts with the scene already finds it set.
    world.Prefs().SetInt("HasLaunchedBefore", 1);
    FrontendOptions o;
    o.hidden = true;
    o.audio = false;
    o.window.width = 640;
    o.window.height = 360;
    auto fe = Frontend::Create(world, o);
    ASSERT_TRUE(fe);
    auto draw = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            fe->PumpEvents();
            world.RunFrames(1);
            fe->Render();
        }
        return fe->ReadFrame();
    };
    ASSERT_TRUE(world.LoadScene("Garage"));
    // Several frames let the scene start and its interface settle before the picture that later
    // ones are compared with.
    const ImageData before = draw(3);
    engine::GameObject* counterObject = world.Find("Canvas/Interface/Main Panels/Money/Money Counter");
    ASSERT_NE(counterObject, nullptr);
    auto* counter = counterObject->GetComponent<engine::Text>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetText(), "1000") << "the first start's money";

    game::Coins* wallet = game::Coins::Instance();
    ASSERT_NE(wallet, nullptr);
    // 1000 - 250 = 750, the text expected below. Pay must also report success, otherwise the
    // comparison would mean nothing.
    ASSERT_TRUE(wallet->Pay(250));
    // One frame has to be enough: the counter must follow the wallet at once, in its text and in
    // the drawn picture.
    const ImageData after = draw(1);
    EXPECT_EQ(counter->GetText(), "750");

    // With the variable unset nothing is written and the checks run just the same.
    if (const char* shots = std::getenv("GARAGE_TEST_SCREENSHOTS")) {
        const std::filesystem::path dir(shots);
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(WritePng(dir / "garage_money_before.png", before));
        EXPECT_TRUE(WritePng(dir / "garage_money_after.png", after));
    }
    // The counter sits in the top-right corner (260x48 reference units at scale 0.5..1).
    auto gold = [](Rgba p) { return p.r > 180 && p.g > 140 && p.b < 120; };
    // The top-right 200x100 pixels of the 640x360 picture.
    const int goldBefore = Count(before, gold, 440, 260, 640, 360);
    EXPECT_GT(goldBefore, 30) << "the counter's glyphs are drawn";
    int changed = 0;
    for (int y = 260; y < 360; ++y)
        for (int x = 440; x < 640; ++x) {
            // Compares the channels exactly and counts a pixel once, however many of them differ.
            // This catches a counter whose text changed while its old glyphs were still drawn.
            const Rgba a = At(before, x, y), b = At(after, x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(changed, 20) << "the drawn number changed";
    fe.reset();
}

/// Runs the garage executable with `arguments` (its data in dir/data, its output in
/// dir/log.txt); whether it exited cleanly, and its log.
std::pair<bool, std::string> RunGarage(const engine::testing::TestTempDir& dir, const std::string& arguments) {
    // The assignments in front of the program name hold for this one command. The error stream is
    // joined after the output is redirected, so both end up in the log.
    const std::string command = std::string("GARAGE_DATA_DIR=") + (dir / "data").string() +
                                " SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 " GARAGE_EXECUTABLE " " + arguments +
                                " >" + (dir / "log.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(dir / "log.txt");
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Both parts are needed: the exit code has a meaning only after a normal exit, and just 0
    // counts as clean. The log is returned either way, so a failing test can print it.
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, std::move(log)};
}

// The game itself, as a player starts it: a content folder with a scene of a few
// primitives and a label, drawn by the garage executable into a screenshot.
TEST_F(WindowTest, TheGameWritesAScreenshotOfItsScene) {
    // The fixture is used for its display; the game runs as a process of its own and shares
    // nothing with this test's world but the environment. All its input goes through the files
    // written below.
    engine::testing::TestTempDir dir;
    const auto content = dir / "content";
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "materials");
    // The temporary stream is closed at the end of the statement, so each file is complete on disk
    // before the game starts.
    auto write = [&](const std::filesystem::path& p, const char* text) { std::ofstream(p) << text; };
    write(content / "build_list.json", R"({"scenes": [{"name": "Shot", "path": "scenes/shot.json"}]})");
    write(content / "materials/blue.json", R"({"shader": "Standard", "colors": {"_Color": [0.1, 0.3, 0.9, 1]}})");
    write(content / "materials/floor.json", R"({"shader": "Standard", "colors": {"_Color": [0.5, 0.5, 0.5, 1]}})");
    // Objects refer to each other by id: the label names the canvas, 10, as its parent. The canvas
    // is laid out for 320x180, half the 640x360 asked for below, so one reference unit becomes two
    // pixels. The yellow text, blue shapes and grey floor use colours that the counts can tell
    // apart.
    write(content / "scenes/shot.json", R"({"objects": [
      {"id": 1, "name": "Camera", "tag": "MainCamera", "position": {"x": 0, "y": 1, "z": -4},
       "components": [{"type": "Camera", "fields": {"clearFlags": 2,
                                                    "backgroundColor": {"x": 0.05, "y": 0.05, "z": 0.06, "w": 1}}}]},
      {"id": 2, "name": "Sun", "euler": {"x": 40, "y": 20, "z": 0},
       "components": [{"type": "Light", "fields": {"type": 1}}]},
      {"id": 3, "name": "Floor", "scale": {"x": 10, "y": 0.1, "z": 10},
       "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                      {"type": "MeshRenderer", "fields": {"materials": ["floor"]}}]},
      {"id": 4, "name": "Ball", "position": {"x": -1, "y": 0.5, "z": 0},
       "components": [{"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
                      {"type": "MeshRenderer", "fields": {"materials": ["blue"]}}]},
      {"id": 5, "name": "Can", "position": {"x": 1, "y": 0.6, "z": 0},
       "components": [{"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
                      {"type": "MeshRenderer", "fields": {"materials": ["blue"]}}]},
      {"id": 10, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": {"x": 320, "y": 180}}}]},
      {"id": 11, "name": "Label", "parent": 10, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": {"x": 0, "y": 1}, "anchorMax": {"x": 0.5, "y": 1},
          "pivot": {"x": 0, "y": 1}, "sizeDelta": {"x": 0, "y": 40}}},
        {"type": "Text", "fields": {"text": "Ремонт", "fontSize": 28, "color": {"x": 1, "y": 1, "z": 0, "w": 1}}}]}
    ]})");
    const auto png = dir / "shot.png";
    const auto [ok, log] = RunGarage(dir, "--content " + content.string() + " --screenshot " + png.string() +
                                              " --frames 3 --size 640x360");
    ASSERT_TRUE(ok) << log;
    auto img = ReadPng(png);
    ASSERT_TRUE(img) << log;
    ASSERT_EQ(img->width, 640);
    ASSERT_EQ(img->height, 360);

    auto yellow = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b < 80; };
    // The label fills the top-left quarter's top 80 pixels (40 reference units at scale 2).
    const int label = Count(*img, yellow, 0, 280, 320, 360);
    EXPECT_GT(label, 300) << "the label's glyphs";
    // Zero outside the label's area shows both that the text stays in place and that nothing in
    // the scene passes for yellow.
    EXPECT_EQ(Count(*img, yellow) - label, 0) << "and nowhere else";
    // Mostly ratios instead of fixed levels, so that lit and shaded sides both count: the material
    // has nine times as much blue as red and three times as much as green.
    auto blue = [](Rgba p) { return p.b > 100 && p.b > p.r * 2 && p.b > p.g + 30; };
    EXPECT_GT(Count(*img, blue, 0, 0, 640, 280), 2000) << "the blue primitives";
    // Nearly equal channels mean grey. The lower bound of 40 leaves out the background, whose 0.05
    // is only about 13 of 255.
    EXPECT_GT(Count(*img, [](Rgba p) { return std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12 && p.r > 40; },
                    0, 0, 640, 120),
              10000)
        << "the grey floor in the lower part";
}

// The driving test ground of the real build list, started by name: the player's
// view of the red car, and the minimap in the top right with the player's and
// the car's dots.
TEST_F(WindowTest, TheDrivingSceneShowsTheCarAndTheMinimap) {
    engine::testing::TestTempDir dir;
    const auto png = dir / "drive.png";
    // Twenty frames give the scene time to start and come to rest before the picture is taken.
    const auto [ok, log] = RunGarage(dir, "--content " GARAGE_SOURCE_DIR "/content --scene DriveTest --screenshot " +
                                              png.string() + " --frames 20 --size 640x360");
    ASSERT_TRUE(ok) << log;
    auto img = ReadPng(png);
    ASSERT_TRUE(img) << log;
    ASSERT_EQ(img->width, 640);

    // Red has to be more than twice the other channels plus 20, which allows for shading: (130,
    // 40, 40) passes as 130 > 100, while the brownish (130, 60, 60) fails as 130 < 140.
    auto red = [](Rgba p) { return p.r > 110 && p.r > p.g * 2 + 20 && p.r > p.b * 2 + 20; };
    // The car stands 9 m ahead of the player: in the middle of the picture, below the horizon.
    EXPECT_GT(Count(*img, red, 220, 60, 420, 200), 1500) << "the red car";
    // The map: 110 px square (220 reference units at half scale), 8 px from the top-right corner.
    auto navy = [](Rgba p) { return p.b > p.r + 15 && p.b > p.g + 5 && p.b < 110 && p.r < 50; };
    // The map spans x 522 to 632 and y 242 to 352. The 100x100 pixels counted lie inside it, and
    // 7000 of those 10000 leave room for whatever is drawn on the panel.
    EXPECT_GT(Count(*img, navy, 530, 250, 630, 350), 7000) << "the map's panel";
    // Some chance matches in the scene are tolerated, far fewer than a second panel would give.
    EXPECT_LT(Count(*img, navy, 0, 0, 500, 360), 500) << "only there";
    auto white = [](Rgba p) { return p.r > 220 && p.g > 220 && p.b > 220; };
    // The map's middle is at (577, 297), within this 20x20 square. The next check uses the same
    // square moved up by 10 pixels, because the car stands ahead of the player and ahead is up on
    // the map.
    EXPECT_GT(Count(*img, white, 570, 290, 590, 310), 8) << "the player's dot in the map's middle";
    EXPECT_GT(Count(*img, red, 570, 300, 590, 320), 4) << "the car's dot just above it";
}

}  // namespace
}  // namespace frontend
