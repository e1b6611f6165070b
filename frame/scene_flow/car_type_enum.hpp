#pragma once
// Car models and tuning part kinds, shared by the catalogues, orders and the
// scene hand-over. Stored as numbers in saves and assets: never renumber.
#include <cstdint>

namespace game {

enum class CarTypeEnum : std::int32_t {
    None = 0,
    BMW = 1,
    Mercedes = 2,
    Tahoe = 3,
    Volga = 4,
    Waz = 5,
    Uaz = 6,
    Porshe_911 = 7,
    Lambo_Countach = 8,
    Gazel = 9,
};

enum class TuningDetailType : std::int32_t {
    None = 0,
    Body = 1,
    Wheel = 2,
    Decor = 3,
};

}  // namespace game
