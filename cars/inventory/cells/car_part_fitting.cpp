/*
 * Keeps one shared fitter in a resettable static: Announce replaces the previous one, Withdraw
 * empties the slot, and Offer passes on the fitter's answer.
 */
#include "cars/inventory/cells/car_part_fitting.hpp"

#include "engine/base/statics.hpp"

namespace game {
namespace {
CarPartFitting::Fitter& Slot() {
    static engine::ResettableStatic<CarPartFitting::Fitter> fitter;
    return *fitter;
}
}  // namespace

void CarPartFitting::Announce(Fitter fitter) { Slot() = std::move(fitter); }
void CarPartFitting::Withdraw() { Slot() = nullptr; }
bool CarPartFitting::Offer(const DetailData& part) { return Slot() ? Slot()(part) : false; }

}  // namespace game
