/*
 * Resolves part ids against the content cache and the current repair order. A miss is answered
 * with null or no value, so a cell can hide an element without handling an error.
 * ShopRowForCurrentCar takes the car from the order and leaves the search to ShopRowFor; returned
 * rows and records still belong to their catalogue.
 */
#include "cars/inventory/cells/part_cell_lookups.hpp"

#include <memory>

#include "cars/catalogue/car_details_config.hpp"
#include "cars/catalogue/details_name.hpp"
#include "cars/catalogue/tuning_details_config.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/core/component.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "orders/model/order.hpp"

namespace game::part_cells {

std::optional<std::string> DisplayName(engine::World& world, std::string_view model, std::string_view partId) {
    if (model.empty()) return std::nullopt;
    std::shared_ptr<const DetailsName> names = world.GetContent().Load<DetailsName>(model);
    if (!names) return std::nullopt;
    const auto& table = names->DetailNameDictionary();
    const auto it = table.find(partId);
    // An entry may exist without a string object; it counts as no name, which keeps the
    // dereference below valid.
    if (it == table.end() || !it->second) return std::nullopt;
    return it->second->GetString();
}

const CarDetail* ShopRowFor(engine::World& world, std::string_view carId, std::string_view partId) {
    if (carId.empty() || partId.empty()) return nullptr;
    std::shared_ptr<const CarDetailsConfig> config = CarDetailsProvider::Config(world);
    // The catalogue is kept by the content cache for the run, so its rows outlive this call.
    return config ? config->GetDetailByCarAndName(carId, partId) : nullptr;
}

const CarDetail* ShopRowForCurrentCar(engine::World& world, std::string_view partId) {
    // Holding the shared pointer keeps the order alive while ShopRowFor works on a view of its Car
    // string.
    const std::shared_ptr<const Order> order = LoadCarOrder::GetOrder();
    return order ? ShopRowFor(world, order->Car, partId) : nullptr;
}

void Show(engine::Component* element, bool shown) {
    if (element) element->GetGameObject().SetActive(shown);
}

const TuningDetailData* TuningRecord(const TuningDetailsConfig* config, std::string_view key) {
    if (!config || key.empty()) return nullptr;
    return config->GetByKey(key);
}

}  // namespace game::part_cells
