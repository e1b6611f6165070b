#pragma once
// What an opener hands to the additive repair or tuning scene.
#include <memory>
#include <string>

#include "frame/scene_flow/tuning_order_data.hpp"

namespace game {

/// A customer repair order; records come from the order catalogue and are compared by identity.
struct Order;

struct SendAddScene {
    /// Car key of the car to build in the scene; may be empty when an order names the car.
    std::string car;
    bool isTuning = false;
    /// The repair order being worked, if any.
    std::shared_ptr<const Order> order;
    /// The tuning order being worked, if any.
    std::shared_ptr<const TuningOrderData> tuningOrderData;
};

}  // namespace game
