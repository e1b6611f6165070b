/*
 * An empty resource name reaches CarDetailsProvider::Init as null, without a load; any other name
 * is loaded through the world's content first.
 */
#include "cars/catalogue/inventory_manager.hpp"

#include "cars/catalogue/car_details_config.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"

namespace game {

void InventoryManager::Awake() {
    CarDetailsProvider::Init(carDetailsConfig.empty()
                                 ? nullptr
                                 : GetWorld().GetContent().Load<CarDetailsConfig>(carDetailsConfig));
}

}  // namespace game
