/*
 * Finds car offers by a linear scan and loads the catalogue through the world's content.
 */
#include "trade/catalog/car_catalog.hpp"

#include "engine/core/content.hpp"
#include "engine/core/world.hpp"

namespace game {

// The result points into AllOffers, so changing that vector can invalidate it.
const CarOffer* CarCatalog::FirstOffer(std::string_view carKey) const {
    if (carKey.empty()) return nullptr;
    for (const CarOffer& offer : AllOffers)
        if (offer.CarKey == carKey) return &offer;
    return nullptr;
}

std::shared_ptr<const CarCatalog> CarCatalog::Load(engine::World& world, std::string_view name) {
    return world.GetContent().Load<CarCatalog>(name);
}

}  // namespace game
