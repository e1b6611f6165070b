// One frame of the repair scene while a part is dragged over it: the pointer's
// ray through the mouse onto the BMW's parts, the view deciding whether the car
// may turn (reading the selected part, which raises the check event) and
// turning it, the repair bench's own read of the selected part, and the check
// event's listeners counting the parts that still need work. Measured as the
// game's work alone and as whole frames against the same scene without it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "cars/catalogue/cars_data.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/camera_repair_select.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/raycast_car_repair.hpp"
#include "cars/repair/repair_car.hpp"
#include "cars/repair/repair_view.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/render/camera.hpp"
#include "frame/game_components.hpp"
#include "player/inventory/view_cell_count_write.hpp"

namespace {

std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("GARAGE_CONTENT_DIR")) return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

engine::WorldOptions WithContent() {
    engine::WorldOptions options;
    options.contentDir = ContentDir();
    return options;
}

/// A strip that always has room; the frame never drops a part.
class OpenStrip final : public game::IPartStrip {
public:
    bool HasRoomFor(const game::DetailData&) const override { return true; }
    void AddResourceNotif() override {}
};

struct RepairScene {
    explicit RepairScene(bool withPointerSide) : world(WithContent()) {
        engine::SetConsoleLogging(false);
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        world.Input().SetScreenSize({1280, 720});
        engine::GameObject* camGo = world.CreateObject("Repair Camera");
        camGo->SetTag("MainCamera");
        camera = camGo->AddComponent<engine::Camera>();
        camGo->GetTransform().SetPosition({0.f, 4.f, -4.f});
        camGo->GetTransform().LookAt(glm::vec3(0.f, 1.f, 0.8f));
        engine::GameObject* turntable = world.CreateObject("Turntable");
        engine::GameObject* tmpl = game::LoadCarTemplate(world.GetContent(), "car_bmw_shop");
        car = world.Instantiate(*tmpl, &turntable->GetTransform())->GetComponent<game::CarSelector>();
        for (game::DetailView* part : car->Details()) parts.emplace_back(part);
        // The status sign and the category badges: each walks the parts on every check.
        for (int i = 0; i < 2; ++i) {
            listeners.push_back(game::LoadCarOrder::CheckDetail().Subscribe([this] {
                int open = 0;
                for (const auto& h : parts)
                    if (const game::DetailView* p = h.Get(); p && (!p->IsSet || p->GetDetailData().IsBreak())) ++open;
                benchmark::DoNotOptimize(open);
            }));
        }
        if (withPointerSide) {
            strip = world.CreateObject("Strip")->AddComponent<game::ViewInventory>();
            auto* drag = world.CreateObject("Drag")->AddComponent<game::Inventory::ViewCellCountWrite>();
            drag->Name = "hood";
            strip->SetDragCell(drag);
            view = turntable->AddComponent<game::RepairView>();
            view->_inventory = strip;
            engine::GameObject* mover = world.CreateObject("Camera Mover");
            auto* cam = mover->AddComponent<game::CameraRepairSelect>();
            cam->cam = &camGo->GetTransform();
            pointer = world.CreateObject("Pointer")->AddComponent<game::RaycastCarRepair>();
            repair = std::make_unique<game::RepairCar>(world, cam, view, std::make_unique<OpenStrip>());
            repair->Initialize();
            // The selected part the drag carries.
            game::LoadCarOrder::SetSelectDetail(car->FindDetail("hood")->GetDetailData());
        }
        // The mouse held down over the car and moving: a drag under way.
        const glm::vec3 hood = camera->WorldToScreenPoint(car->FindDetail("hood")->GetTransform().Position());
        mouse = glm::vec2(hood);
        world.Input().OnMouseMove(mouse, {0.f, 0.f});
        world.RunFrames(3);
        world.Input().OnMouseButton(0, true);
        world.RunFrames(1);
    }

    ~RepairScene() {
        if (repair) repair->Dispose();
    }

    /// Moves the mouse a little, as a finger on its way to the car does.
    void Wiggle() {
        step = -step;
        world.Input().OnMouseMove(mouse + glm::vec2(step, 0.f), {step, 0.f});
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    game::CarSelector* car = nullptr;
    std::vector<engine::Handle<game::DetailView>> parts;
    std::vector<engine::Subscription> listeners;
    game::ViewInventory* strip = nullptr;
    game::RepairView* view = nullptr;
    game::RaycastCarRepair* pointer = nullptr;
    std::unique_ptr<game::RepairCar> repair;
    glm::vec2 mouse{0.f};
    float step = 2.f;
};

// The game's own work in one drag frame: the pointer, the view, the bench's read.
void BM_RepairDragGameWork(benchmark::State& state) {
    RepairScene scene(true);
    scene.Wiggle();
    scene.world.RunFrames(1);
    for (auto _ : state) {
        scene.pointer->Update();
        scene.view->Update();
        benchmark::DoNotOptimize(game::LoadCarOrder::SelectDetail());
    }
    benchmark::DoNotOptimize(scene.view->GetActive());
}
BENCHMARK(BM_RepairDragGameWork)->Unit(benchmark::kMicrosecond);

// Whole frames of the scene during the drag, with and without the pointer side (Arg 1 / 0).
void BM_RepairDragFrame(benchmark::State& state) {
    RepairScene scene(state.range(0) != 0);
    for (auto _ : state) {
        scene.Wiggle();
        scene.world.Frame(1.0 / 60.0);
        if (scene.view) benchmark::DoNotOptimize(game::LoadCarOrder::SelectDetail());
    }
}
BENCHMARK(BM_RepairDragFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
