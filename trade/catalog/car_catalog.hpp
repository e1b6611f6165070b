#pragma once
// The car-market catalogue ("CarCatalog"): every offer of a car model with
// its shop data, whether it is sold damaged and its price. The lift station
// takes a car's repair shop from the first offer of the car's key.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"
#include "orders/model/detail.hpp"

namespace engine {
class World;
}

namespace game {

struct CarOffer {
    /// The car model key (CarEntry::KeyCar); owned cars carry it as CarKey_OwnedCar.
    std::string CarKey;
    /// Resource name of the model's repair shop (a ShopCar asset), as orders name it.
    std::string ShopCar;
    /// Template name of the car; the market does not read it.
    std::string CarPrefab;
    /// Sold damaged, with PredefinedBreakdowns.
    bool IsBroken = false;
    std::vector<Detail> PredefinedBreakdowns;
    /// A fixed price when above 0.
    int OverridePrice = 0;
    TranslatableString CarName;

    static void Describe(engine::TypeBuilder<CarOffer>& t) {
        t.Field("CarKey", &CarOffer::CarKey);
        t.Field("ShopCar", &CarOffer::ShopCar);
        t.Field("CarPrefab", &CarOffer::CarPrefab);
        t.Field("IsBroken", &CarOffer::IsBroken);
        t.Field("PredefinedBreakdowns", &CarOffer::PredefinedBreakdowns);
        t.Field("OverridePrice", &CarOffer::OverridePrice);
        t.Field("CarName", &CarOffer::CarName);
    }
};

class CarCatalog {
public:
    static constexpr std::string_view kResourceName = "CarCatalog";

    /// In asset order; several offers may share a key.
    std::vector<CarOffer> AllOffers;
    int DailyOfferCount = 10;
    int DefaultNewCarPrice = 1000;

    /// The first offer of that key in AllOffers; null for an empty or unknown key.
    const CarOffer* FirstOffer(std::string_view carKey) const;

    /// The catalogue asset by name (cached); null, logged by the content, when it is missing.
    static std::shared_ptr<const CarCatalog> Load(engine::World& world, std::string_view name = kResourceName);

    static void Describe(engine::TypeBuilder<CarCatalog>& t) {
        t.Field("AllOffers", &CarCatalog::AllOffers);
        t.Field("DailyOfferCount", &CarCatalog::DailyOfferCount);
        t.Field("DefaultNewCarPrice", &CarCatalog::DefaultNewCarPrice);
    }
};

}  // namespace game
