#include "orders/station/station_links.hpp"

#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/core/world_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "orders/lifts/elevator.hpp"
#include "orders/lifts/elevator_manager.hpp"
#include "orders/station/elevator_links.hpp"

namespace game {
namespace {

class ElevatorManagerLiftSet;

// One view per lift and per lift set of the world, so the same lift always
// reads as the same IStationLift (the zone compares the hovered lift with its own).
class StationLiftViews final : public engine::WorldSystem {
public:
    static StationLiftViews& Of(engine::World& world) {
        if (auto* views = world.GetSystem<StationLiftViews>()) return *views;
        return world.AddSystem(std::make_unique<StationLiftViews>());
    }
    IStationLift* ViewOf(Elevator& elevator);
    IStationLiftSet* ViewOf(ElevatorManager& manager);

private:
    std::vector<std::unique_ptr<ElevatorStationLift>> _lifts;
    std::vector<std::unique_ptr<ElevatorManagerLiftSet>> _sets;
};

class ElevatorManagerLiftSet final : public IStationLiftSet {
public:
    ElevatorManagerLiftSet(ElevatorManager& manager, StationLiftViews& views) : _manager(&manager), _views(views) {}
    const ElevatorManager* Target() const { return _manager.Get(); }
    IStationLift* LiftAt(int index) const override {
        const ElevatorManager* m = _manager.Get();
        Elevator* e = m ? m->SetFreeElevatorId(index) : nullptr;
        return e ? _views.ViewOf(*e) : nullptr;
    }
    IStationLift* TuningLift() const override { return LiftAt(ElevatorManager::kTuningLift); }

private:
    engine::Handle<ElevatorManager> _manager;
    StationLiftViews& _views;
};

IStationLift* StationLiftViews::ViewOf(Elevator& elevator) {
    for (const auto& view : _lifts)
        if (view->Target() == &elevator) return view.get();
    std::erase_if(_lifts, [](const auto& view) { return view->Target() == nullptr; });
    return _lifts.emplace_back(std::make_unique<ElevatorStationLift>(elevator)).get();
}

IStationLiftSet* StationLiftViews::ViewOf(ElevatorManager& manager) {
    for (const auto& view : _sets)
        if (view->Target() == &manager) return view.get();
    std::erase_if(_sets, [](const auto& view) { return view->Target() == nullptr; });
    return _sets.emplace_back(std::make_unique<ElevatorManagerLiftSet>(manager, *this)).get();
}

}  // namespace

IStationLiftSet* LiftSetOn(engine::World& world, engine::GameObject* holder) {
    // The station's template cannot name the garage's lift set, so it finds the one there is.
    if (!holder) {
        if (auto* set = world.FindObjectOfType<IStationLiftSet>(true)) return set;
        auto* manager = world.FindObjectOfType<ElevatorManager>(true);
        return manager ? StationLiftViews::Of(world).ViewOf(*manager) : nullptr;
    }
    if (auto* set = holder->GetComponent<IStationLiftSet>()) return set;
    auto* manager = holder->GetComponent<ElevatorManager>();
    return manager ? StationLiftViews::Of(world).ViewOf(*manager) : nullptr;
}

IStationLift* LiftOf(const engine::GameObject* hit) {
    if (!hit) return nullptr;
    if (auto* lift = hit->GetComponentInParent<IStationLift>(true)) return lift;
    auto* elevator = hit->GetComponentInParent<Elevator>(true);
    return elevator ? StationLiftViews::Of(elevator->GetWorld()).ViewOf(*elevator) : nullptr;
}

IStationLift* HoveredLift(engine::World& world, float maxDistance) {
    engine::Camera* cam = engine::Camera::Main(world);
    if (!cam) return nullptr;
    const int layer = engine::LayerMask::NameToLayer(world, "ElevatorLayer");
    if (layer < 0) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(world, cam->ViewportPointToRay({0.5f, 0.5f}), hit, maxDistance, 1 << layer))
        return nullptr;
    engine::Collider* col = hit.collider.Get();
    return col ? LiftOf(&col->GetGameObject()) : nullptr;
}

}  // namespace game
