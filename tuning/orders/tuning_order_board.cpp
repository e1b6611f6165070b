/*
 * Gives out the tuning order events, each a function-local static built on the first call, so all
 * callers of one function share one event object.
 */
#include "tuning/orders/tuning_order_board.hpp"

#include "engine/event/static_event.hpp"

namespace game {

engine::Event<>& OrderTuningView::RefuseAction() {
    static engine::StaticEvent<> ev;
    return ev;
}

engine::Event<OrderTuningView*>& OrdersTuningPanel::AcceptTuningOrderAction() {
    static engine::StaticEvent<OrderTuningView*> ev;
    return ev;
}

engine::Event<>& OrderTimeController::OrderTimeFinished() {
    static engine::StaticEvent<> ev;
    return ev;
}

}  // namespace game
