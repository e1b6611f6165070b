#include "driving/vehicle/torqa_wheel_detail_sync.hpp"

#include "cars/parts/car_detail_events.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_wheel_utils.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace game {
namespace {

// The part's own switch and its parents': read from the switches themselves, since
// while the car is being switched on its parts may not count as active yet.
bool ShownInScene(const engine::GameObject& part) {
    for (const engine::Transform* t = &part.GetTransform(); t; t = t->Parent())
        if (!t->GetGameObject().ActiveSelf()) return false;
    return true;
}

}  // namespace

void TorqaWheelDetailSync::Awake() {
    if (!car) car = GetGameObject().GetComponentInParent<Torqa_CarController>(true);
    if (!carSelector) carSelector = GetGameObject().GetComponentInChildren<CarSelector>(true);
}

void TorqaWheelDetailSync::BuildLookup() {
    _map.clear();
    for (const WheelDetailBinding& binding : bindings) {
        if (binding.detailId.empty()) continue;
        _map.insert_or_assign(binding.detailId, binding);
    }
}

void TorqaWheelDetailSync::OnEnable() {
    BuildLookup();
    CarDetailEvents::OnDetailActiveChanged().Add(this, &TorqaWheelDetailSync::OnDetailActiveChanged);
    const CarSelector* selector = carSelector.Get();
    if (!selector) return;
    for (DetailView* part : selector->GetGameObject().GetComponentsInChildren<DetailView>(true)) {
        auto it = _map.find(part->GetDetailData().Detail);
        if (it != _map.end()) ApplyWheel(it->second, ShownInScene(part->GetGameObject()));
    }
}

void TorqaWheelDetailSync::OnDisable() {
    CarDetailEvents::OnDetailActiveChanged().Remove(this, &TorqaWheelDetailSync::OnDetailActiveChanged);
}

void TorqaWheelDetailSync::OnDetailActiveChanged(const CarSelector& from, const std::string& detailId, bool active) {
    // Every car of a model has the same part ids: news of another car is not ours.
    if (&from != carSelector.Get()) return;
    auto it = _map.find(detailId);
    if (it != _map.end()) ApplyWheel(it->second, active);
}

void TorqaWheelDetailSync::ApplyWheel(const WheelDetailBinding& binding, bool active) {
    TorqaWheelUtils::SetWheelActive(car.Get(), binding.axleIndex, binding.side == Side::Left, active);
}

}  // namespace game
