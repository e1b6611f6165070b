/*
 * Holds the single event for fitted and removed parts, created on the first call that asks for it,
 * and passes news on only while it has listeners.
 */
#include "cars/parts/car_detail_events.hpp"

#include "engine/base/statics.hpp"

namespace game {

engine::Event<const CarSelector&, const std::string&, bool>& CarDetailEvents::OnDetailActiveChanged() {
    static engine::ResettableStatic<engine::Event<const CarSelector&, const std::string&, bool>> event;
    return *event;
}

void CarDetailEvents::RaiseDetailActiveChanged(const CarSelector& car, const std::string& detailId, bool active) {
    auto& event = OnDetailActiveChanged();
    if (!event.Empty()) event.Raise(car, detailId, active);
}

}  // namespace game
