// Interface raycast cost: RaycastAll under one screen point with 500 graphics
// on the canvas (target: under 20 us), against a bare loop of 500 rectangle
// tests, and with all 500 stacked under the point (every one a hit). Then an
// idle frame's interface work with one and with eight scaled canvases.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

constexpr int kElements = 500;

struct Scene {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::EventSystem* eventSystem = nullptr;
    engine::RectTransform* panel = nullptr;

    Scene() {
        engine::GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        eventSystem = world->CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* p = world->CreateObject("Inventory");
        panel = p->ReplaceTransform<engine::RectTransform>();
        panel->SetParent(&canvas->GetTransform(), false);
        panel->SetSizeDelta({1600, 1000});
        p->AddComponent<engine::Image>();
    }

    engine::Image* AddBox(glm::vec2 pos, glm::vec2 size) {
        engine::GameObject* go = world->CreateObject("Cell");
        auto* rt = go->ReplaceTransform<engine::RectTransform>();
        rt->SetParent(panel, false);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return go->AddComponent<engine::Image>();
    }
};

// An inventory: 499 cells laid out by a grid in the panel (the panel is the 500th graphic).
void BM_UiRaycast500Cells(benchmark::State& state) {
    Scene s;
    auto* grid = s.panel->GetGameObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {56, 40};
    grid->spacing = {4, 4};
    for (int i = 0; i < kElements - 1; ++i) s.AddBox({0, 0}, {10, 10});
    s.world->RunFrames(2);
    engine::PointerEventData data(s.eventSystem);
    std::vector<engine::RaycastResult> hits;
    const glm::vec2 points[] = {{500, 400}, {960, 540}, {1200, 700}, {300, 200}};
    std::size_t i = 0;
    for (auto _ : state) {
        data.position = points[i++ % 4];
        s.eventSystem->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_UiRaycast500Cells)->Unit(benchmark::kMicrosecond);

// Worst case: every graphic lies under the point, so every one is sorted into the result.
void BM_UiRaycast500Stacked(benchmark::State& state) {
    Scene s;
    for (int i = 0; i < kElements - 1; ++i) s.AddBox({float(i % 7), float(i % 5)}, {200, 200});
    s.world->RunFrames(1);
    engine::PointerEventData data(s.eventSystem);
    data.position = {960, 540};
    std::vector<engine::RaycastResult> hits;
    for (auto _ : state) {
        s.eventSystem->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_UiRaycast500Stacked)->Unit(benchmark::kMicrosecond);

// Baseline: the containment test alone over 500 screen rectangles.
void BM_BareRectTest500(benchmark::State& state) {
    std::vector<engine::UiRect> rects;
    for (int i = 0; i < kElements; ++i) rects.push_back({float(i % 25) * 60.f, float(i / 25) * 44.f, 56.f, 40.f});
    const glm::vec2 points[] = {{500, 400}, {960, 540}, {1200, 700}, {300, 200}};
    std::size_t i = 0;
    for (auto _ : state) {
        const glm::vec2 p = points[i++ % 4];
        int n = 0;
        for (const auto& r : rects) n += r.Contains(p) ? 1 : 0;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BareRectTest500)->Unit(benchmark::kMicrosecond);

// An idle frame's interface work while nothing changes, with `range(0)` canvases
// (a HUD, or a screen of open windows), each scaled with the screen and holding
// a panel, and one event system.
struct IdleUi {
    engine::World world;
    engine::UiSystem* ui = nullptr;

    explicit IdleUi(std::int64_t canvases) {
        world.Input().SetScreenSize({1920, 1080});
        for (std::int64_t i = 0; i < canvases; ++i) {
            engine::GameObject* go = world.CreateObject("Window");
            go->AddComponent<engine::Canvas>()->SetSortingOrder(static_cast<int>(i));
            auto* scaler = go->AddComponent<engine::CanvasScaler>();
            scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
            scaler->referenceResolution = {1280, 720};
            scaler->matchWidthOrHeight = 0.5f;
            go->AddComponent<engine::GraphicRaycaster>();
            engine::GameObject* panel = world.CreateObject("Panel");
            auto* rt = panel->ReplaceTransform<engine::RectTransform>();
            rt->SetParent(&go->GetTransform(), false);
            rt->SetSizeDelta({400, 300});
            panel->AddComponent<engine::Image>();
        }
        world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        world.RunFrames(2);
        ui = &engine::EnsureUiSystem(world);
    }
};

// Both of the UI system's passes: canvases, layout and the event system's pointer work.
void BM_UiIdleFrame(benchmark::State& state) {
    IdleUi s(state.range(0));
    for (auto _ : state) {
        s.ui->InputEvents(s.world);
        s.ui->Render(s.world);
    }
}
BENCHMARK(BM_UiIdleFrame)->Arg(1)->Arg(8)->Unit(benchmark::kNanosecond);

// The render pass alone: the canvases' fit and layout, without the pointer work.
void BM_UiIdleRenderPass(benchmark::State& state) {
    IdleUi s(state.range(0));
    for (auto _ : state) s.ui->Render(s.world);
}
BENCHMARK(BM_UiIdleRenderPass)->Arg(1)->Arg(8)->Unit(benchmark::kNanosecond);

}  // namespace
