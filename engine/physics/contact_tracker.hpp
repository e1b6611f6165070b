#pragma once
// The physics server's contact event list: after each step, the touching pairs
// are compared with the last step's to give enter, stay and exit events in
// pair order (triggers first). The rules are written down in README.md.
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/physics/physics_world.hpp"

class btCollisionDispatcher;

namespace engine::physics_detail {

struct PhysicsRecords;

class ContactTracker {
public:
    /// Rebuilds Events() from the dispatcher's contact manifolds; once after each step.
    void Update(const btCollisionDispatcher& dispatcher, const PhysicsRecords& records);
    /// Their points point into this tracker: valid until the next Update.
    const std::vector<ContactEvent>& Events() const { return _events; }

private:
    // A pair as the event builder keys it: triggers sort before collisions.
    struct PairState {
        bool trigger = false;
        ColliderId a, b;
        BodyId bodyA, bodyB;
        std::uint64_t userDataA = 0, userDataB = 0;
        auto Key() const { return std::make_tuple(!trigger, a, b); }
    };
    struct RawContact {
        PairState pair;
        std::uint32_t colliderA = 0, colliderB = 0;
        ContactPoint point;
    };

    void Collect(const btCollisionDispatcher& dispatcher, const PhysicsRecords& records);

    std::vector<ContactEvent> _events;
    std::vector<ContactPoint> _eventPoints;
    std::vector<PairState> _pairs;  // touching last step, sorted by Key()
    std::vector<RawContact> _raw;   // scratch
};

}  // namespace engine::physics_detail
