#pragma once
// A customer repair order as authored in the order asset, or built for one of
// the player's own cars. Orders are told apart by identity (the presenter
// finds the accepted one by address in the asset), never by value.
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"
#include "frame/scene_flow/car_type_enum.hpp"
#include "orders/model/detail.hpp"

namespace game {

struct Order {
    /// The player level whose board offers this order.
    int Level = 0;
    /// Sprite asset names for the card.
    std::string IconCar;
    std::string IconClient;
    TranslatableString Description;
    /// Money paid on completion.
    int Reward = 0;
    int Exp = 0;
    /// Money charged when an accepted order is rejected.
    int PenaltyForRefusal = 0;
    /// The car key in the car catalogue.
    std::string Car;
    /// The damaged or missing parts.
    std::vector<Detail> Breakdowns;
    CarTypeEnum CarType = CarTypeEnum::None;
    /// Resource name of the parts shop offered for this car (a ShopCar asset).
    std::string Shop;
    /// Stable identifier of this order: accepted orders are saved and restored
    /// by it, and it keeps apart the part states of two orders for the same car
    /// at the same level. Empty for an order nobody has given one.
    std::string Id;

    Order() = default;
    Order(int level, std::string car, std::string shop, std::vector<Detail> breakdowns, CarTypeEnum carType)
        : Level(level), Car(std::move(car)), Breakdowns(std::move(breakdowns)), CarType(carType), Shop(std::move(shop)) {}

    static void Describe(engine::TypeBuilder<Order>& t) {
        t.Field("Level", &Order::Level);
        t.Field("IconCar", &Order::IconCar);
        t.Field("IconClient", &Order::IconClient);
        t.Field("Description", &Order::Description);
        t.Field("Reward", &Order::Reward);
        t.Field("Exp", &Order::Exp);
        t.Field("PenaltyForRefusal", &Order::PenaltyForRefusal);
        t.Field("Car", &Order::Car);
        t.Field("Breakdowns", &Order::Breakdowns);
        t.Field("CarType", &Order::CarType);
        t.Field("Shop", &Order::Shop);
        t.Field("Id", &Order::Id);
    }
};

}  // namespace game
