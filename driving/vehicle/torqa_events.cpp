/*
 * Holds the one collision event that callers share, created on first use.
 */
#include "driving/vehicle/torqa_events.hpp"

#include "engine/base/statics.hpp"
#include "engine/physics/collision.hpp"

namespace game {

engine::Event<Torqa_CarController*, const engine::Collision&>& Torqa_Events::OnTorqaCollision() {
    static engine::Event<Torqa_CarController*, const engine::Collision&> ev;
    // A static initialiser runs once, so later calls don't register the clearing callback again.
    static const bool registered = (engine::Statics::Register([] { ev.Clear(); }), true);
    (void)registered;
    return ev;
}

}  // namespace game
