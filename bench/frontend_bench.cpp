// The window front end: one frame with 2,000 mesh instances (four primitives,
// eight materials) and 300 interface elements (200 images, 100 labels), drawn
// into a hidden window and finished on the GPU; the same world's frame alone
// with the headless backend (the game's own work outside drawing, target
// under 1 ms); and the draw alone. Uses $DISPLAY, else a private Xvfb with
// Mesa's software renderer; the renderer's name is the benchmark's label.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/frontend.hpp"
#include "app/xvfb_server.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_components.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"

namespace {

constexpr int kInstances = 2000;
constexpr int kImages = 200;
constexpr int kLabels = 100;

void BuildScene(engine::World& world) {
    auto* cam = world.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0.f, 18.f, -30.f});
    cam->GetTransform().SetEulerAngles({32.f, 0.f, 0.f});
    cam->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::Skybox;
    auto* sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;

    const char* meshes[] = {"Cube", "Sphere", "Cylinder", "Capsule"};
    std::shared_ptr<engine::Material> materials[8];
    for (int i = 0; i < 8; ++i) {
        materials[i] = std::make_shared<engine::Material>("Standard");
        materials[i]->SetColor({0.2f + 0.1f * static_cast<float>(i), 0.5f, 0.9f - 0.1f * static_cast<float>(i), 1.f});
        materials[i]->SetFloat("_Glossiness", 0.5f);
    }
    // A 50 x 40 yard of parts in front of the camera, all in view.
    for (int i = 0; i < kInstances; ++i) {
        auto* go = world.CreateObject("Part");
        go->GetTransform().SetPosition({static_cast<float>(i % 50) - 25.f, 0.5f, static_cast<float>(i / 50) - 5.f});
        go->GetTransform().SetLocalScale(glm::vec3(0.6f));
        go->AddComponent<engine::MeshFilter>()->SetMeshName(meshes[i % 4]);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(materials[(i / 4) % 8]);
    }

    auto* canvasGo = world.CreateObject("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    auto* scaler = canvasGo->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.f, 720.f};
    auto place = [&](glm::vec2 pos, glm::vec2 size) {
        auto* rt = world.CreateObject("Element")->ReplaceTransform<engine::RectTransform>();
        rt->SetParent(&canvasGo->GetTransform(), false);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return &rt->GetGameObject();
    };
    for (int i = 0; i < kImages; ++i) {
        auto* img = place({static_cast<float>(i % 20) * 64.f, static_cast<float>(i / 20) * 36.f}, {60.f, 32.f})
                        ->AddComponent<engine::Image>();
        img->color = glm::vec4(0.1f, 0.1f, 0.12f, 0.6f);
    }
    for (int i = 0; i < kLabels; ++i) {
        auto* label = place({static_cast<float>(i % 10) * 128.f, 380.f + static_cast<float>(i / 10) * 34.f},
                            {124.f, 30.f})
                          ->AddComponent<engine::Text>();
        label->SetText(i % 2 ? "Гайка 12 мм" : "Spanner x3");
        label->fontSize = 18;
    }
}

/// A display for the benchmark process: the desktop's, else a private Xvfb kept to the end.
bool EnsureDisplay(std::string& why) {
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return true;
    static std::string failure;
    static std::unique_ptr<frontend::XvfbServer> server = frontend::XvfbServer::Start(failure);
    why = failure;
    return server != nullptr;
}

struct Drawn {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<frontend::Frontend> fe;
};

/// The scene with a window, made once for the benchmarks that draw (null, with `why`, when
/// no window can be opened).
Drawn* DrawnScene(std::string& why) {
    static std::string failure;
    static std::unique_ptr<Drawn> made = []() -> std::unique_ptr<Drawn> {
        if (!EnsureDisplay(failure)) return nullptr;
        engine::SetConsoleLogging(false);
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        auto d = std::make_unique<Drawn>();
        d->world = std::make_unique<engine::World>();
        frontend::FrontendOptions o;
        o.hidden = true;
        o.audio = false;
        o.window.width = 1280;
        o.window.height = 720;
        d->fe = frontend::Frontend::Create(*d->world, o);
        if (!d->fe) {
            failure = "no window could be opened";
            return nullptr;
        }
        BuildScene(*d->world);
        for (int i = 0; i < 3; ++i) {
            d->fe->PumpEvents();
            d->world->Frame(1.0 / 60.0);
            d->fe->Render();
        }
        glFinish();
        return d;
    }();
    why = failure;
    return made.get();
}

void BM_FrontendFrame(benchmark::State& state) {
    std::string why;
    Drawn* d = DrawnScene(why);
    if (!d) {
        state.SkipWithError(why.c_str());
        return;
    }
    double worldSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        d->fe->PumpEvents();
        d->world->Frame(1.0 / 60.0);
        worldSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        d->fe->Render();
        glFinish();
    }
    // The game's frame (events and world.Frame) within the whole, in microseconds.
    state.counters["worldFrameUs"] = worldSeconds * 1e6 / static_cast<double>(state.iterations());
    const auto& r = d->fe->Renderer().Stats();
    const auto& u = d->fe->Ui().Stats();
    state.counters["instances"] = r.meshInstances;
    state.counters["drawCalls"] = r.drawCalls + u.drawCalls;
    state.counters["uiGraphics"] = u.graphics;
    state.SetLabel(d->fe->RendererName());
}
BENCHMARK(BM_FrontendFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FrontendDrawOnly(benchmark::State& state) {
    std::string why;
    Drawn* d = DrawnScene(why);
    if (!d) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        d->fe->Render();
        glFinish();
    }
    state.SetLabel(d->fe->RendererName());
}
BENCHMARK(BM_FrontendDrawOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The same world and scene with the headless backend: what the game's frame costs
/// before anything is drawn.
void BM_FrontendSceneWorldFrameOnly(benchmark::State& state) {
    engine::SetConsoleLogging(false);
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::World world;
    world.Input().SetScreenSize({1280, 720});
    BuildScene(world);
    world.RunFrames(3);
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrontendSceneWorldFrameOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
