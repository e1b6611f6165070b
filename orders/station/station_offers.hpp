#pragma once
// Where the station and the lift zone find the car-market offer of an owned
// car's model: the car catalogue asset named by the caller.
#include <functional>
#include <optional>
#include <string_view>

#include "orders/station/station_car.hpp"

namespace engine {
class World;
}

namespace game {

class StationOffers {
public:
    using Source = std::function<std::optional<StationOffer>(std::string_view catalogName, std::string_view carKey)>;

    /// The first offer of `carKey` in the catalogue; none when it has none.
    static std::optional<StationOffer> Find(engine::World& world, std::string_view catalogName,
                                            std::string_view carKey);
    /// Replaces where offers come from (reset between tests).
    static void SetSource(Source source);
};

}  // namespace game
