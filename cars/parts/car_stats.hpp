#pragma once
// The stats of one part, or of one tuning part; a car's stat is the sum over
// its visible parts. The eight fields keep this order in every stored record.
#include "engine/reflect/type_description.hpp"

namespace game {

struct CarStats {
    float MaxSpeed = 0.f;
    float Acceleration = 0.f;
    float Handling = 0.f;
    float StyleScore = 0.f;
    float Offroadability = 0.f;
    float Weight = 3.f;
    float Durability = 0.f;
    float BrakePower = 0.f;

    bool operator==(const CarStats&) const = default;

    /// Its whole state is its fields: car copies assign it.
    static constexpr bool kCopyByAssignment = true;

    static void Describe(engine::TypeBuilder<CarStats>& t) {
        t.Field("MaxSpeed", &CarStats::MaxSpeed);
        t.Field("Acceleration", &CarStats::Acceleration);
        t.Field("Handling", &CarStats::Handling);
        t.Field("StyleScore", &CarStats::StyleScore);
        t.Field("Offroadability", &CarStats::Offroadability);
        t.Field("Weight", &CarStats::Weight);
        t.Field("Durability", &CarStats::Durability);
        t.Field("BrakePower", &CarStats::BrakePower);
    }
};

}  // namespace game
