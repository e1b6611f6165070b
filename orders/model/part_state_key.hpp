#pragma once
// The preference key under which a repair order's car keeps its part state.
// The repair scene writes it, the car on its lift reads it and rejecting the
// order deletes it, so all three build it here.
#include <string>

#include "orders/model/order.hpp"

namespace game {

/// The same fixed text for every order; the order's breakdowns never change the key.
inline constexpr const char* kPartStateKeySuffix = "state";

/// "details_car" + level + " " + car + " " + suffix, then " " + the order's
/// identifier when it has one, so two accepted orders for one car at one level
/// keep their own states.
inline std::string PartStateKey(const Order& order) {
    std::string key = "details_car" + std::to_string(order.Level) + " " + order.Car + " " + kPartStateKeySuffix;
    if (!order.Id.empty()) key += " " + order.Id;
    return key;
}

}  // namespace game
