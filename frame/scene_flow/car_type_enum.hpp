#pragma once
// Car models and tuning part kinds, shared by the catalogues, orders and the
// scene hand-over. Stored as numbers in saves and assets: never renumber.
#include <cstdint>
#include <string_view>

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

/// "BMW", "Porshe_911", ...: the car identifier of tuning keys, stores and
/// stashes; "" for a value outside the enumeration.
constexpr std::string_view CarTypeName(CarTypeEnum type) {
    switch (type) {
        case CarTypeEnum::None: return "None";
        case CarTypeEnum::BMW: return "BMW";
        case CarTypeEnum::Mercedes: return "Mercedes";
        case CarTypeEnum::Tahoe: return "Tahoe";
        case CarTypeEnum::Volga: return "Volga";
        case CarTypeEnum::Waz: return "Waz";
        case CarTypeEnum::Uaz: return "Uaz";
        case CarTypeEnum::Porshe_911: return "Porshe_911";
        case CarTypeEnum::Lambo_Countach: return "Lambo_Countach";
        case CarTypeEnum::Gazel: return "Gazel";
    }
    return "";
}

enum class TuningDetailType : std::int32_t {
    None = 0,
    Body = 1,
    Wheel = 2,
    Decor = 3,
};

}  // namespace game
