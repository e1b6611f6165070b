#pragma once
// What the garage's lifts hear from the tuning order board and its countdown:
// an offer accepted, the accepted order refused, its time run out. The board's
// cards and panel grow here with the board itself.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/event/event.hpp"
#include "frame/scene_flow/tuning_order_data.hpp"

namespace game {

/// One tuning order card.
class OrderTuningView : public engine::Component {
public:
    /// Raised when the player refuses the accepted tuning order, after the
    /// refusal has cleared the active order, the base-parts store and the car data.
    static engine::Event<>& RefuseAction();

    /// The order the card shows.
    std::shared_ptr<const TuningOrderData> Data;
};

class OrdersTuningPanel {
public:
    /// Raised with the accepted card once the panel has hidden the other offers.
    static engine::Event<OrderTuningView*>& AcceptTuningOrderAction();
};

class OrderTimeController {
public:
    /// Raised when the accepted tuning order's time limit has run out, after its penalty.
    static engine::Event<>& OrderTimeFinished();
};

}  // namespace game
