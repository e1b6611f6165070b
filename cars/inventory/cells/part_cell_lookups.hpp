#pragma once
// What the car-part cells look up about a part: its display name, its row in
// the current repair car's shop and its tuning record.
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Component;
class World;
}

namespace game {

struct CarDetail;
struct TuningDetailData;
class TuningDetailsConfig;

namespace part_cells {

/// The part's name in the current language from the names table `model`; none when it has no entry.
std::optional<std::string> DisplayName(engine::World& world, std::string_view model, std::string_view partId);
/// The shop row of that part for the car of the current repair order; null without order or row.
const CarDetail* ShopRowForCurrentCar(engine::World& world, std::string_view partId);
/// The shop row of that part for `carId`; null for an empty id or no row.
const CarDetail* ShopRowFor(engine::World& world, std::string_view carId, std::string_view partId);
/// Shows or hides the object of a look element; an unset element is left alone.
void Show(engine::Component* element, bool shown);
/// The tuning record of `key`; null without catalogue or record.
const TuningDetailData* TuningRecord(const TuningDetailsConfig* config, std::string_view key);

}  // namespace part_cells
}  // namespace game
