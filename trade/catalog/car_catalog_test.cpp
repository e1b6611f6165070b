/*
 * Checks the car catalogue in two ways. The first test loads the real content and compares offers
 * and cars in both directions: each offer must name a known car with a loadable shop, and each car
 * must have an offer. The second builds a small catalogue in memory to pin down the lookup rule
 * for repeated and unknown keys.
 */
#include "trade/catalog/car_catalog.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "cars/catalogue/car_details_config.hpp"
#include "cars/catalogue/cars_data.hpp"
#include "engine/core/content.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

TEST(CarCatalog, EveryCarOfTheCatalogueHasAnOfferWithAShopAndATemplate) {
    engine::testing::HeadlessWorld hw{{.realContent = true, .inMemoryPrefs = true}};
    engine::Content& content = hw->GetContent();
    auto catalog = CarCatalog::Load(hw.GetWorld());
    auto cars = content.Load<CarsData>(CarsData::kResourceName);
    ASSERT_TRUE(catalog);
    ASSERT_TRUE(cars);
    // Gathers the keys seen in the offers for the reverse check after the loop.
    std::set<std::string> offered;
    for (const CarOffer& offer : catalog->AllOffers) {
        offered.insert(offer.CarKey);
        const CarEntry* entry = cars->Find(offer.CarKey);
        // Has to be an ASSERT, since the next line dereferences the entry.
        ASSERT_NE(entry, nullptr) << offer.CarKey << " is not a car of the catalogue";
        EXPECT_FALSE(entry->OwnedPrefab.empty()) << offer.CarKey;
        auto shop = content.Load<ShopCar>(offer.ShopCar);
        ASSERT_TRUE(shop) << offer.ShopCar;
        EXPECT_FALSE(shop->Details.empty()) << offer.ShopCar;
        EXPECT_TRUE(offer.CarName.HasAnyTranslations()) << offer.CarKey;
    }
    for (const CarEntry& entry : cars->carEntries) EXPECT_TRUE(offered.contains(entry.KeyCar)) << entry.KeyCar;
}

TEST(CarCatalog, TheFirstOfferOfAKeyIsTheOneFound) {
    CarCatalog catalog;
    // The key "volga" comes twice, with shops "a" and "c", so a lookup that kept the last match
    // would return "c" and fail.
    for (auto [key, shop] : {std::pair{"volga", "a"}, std::pair{"bmw", "b"}, std::pair{"volga", "c"}}) {
        CarOffer offer;
        offer.CarKey = key;
        offer.ShopCar = shop;
        catalog.AllOffers.push_back(offer);
    }
    ASSERT_NE(catalog.FirstOffer("volga"), nullptr);
    EXPECT_EQ(catalog.FirstOffer("volga")->ShopCar, "a");
    EXPECT_EQ(catalog.FirstOffer("bmw")->ShopCar, "b");
    EXPECT_EQ(catalog.FirstOffer("waz"), nullptr);
    EXPECT_EQ(catalog.FirstOffer(""), nullptr);
}

}  // namespace
}  // namespace game
