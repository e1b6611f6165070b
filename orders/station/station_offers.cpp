/*
 * Answers offer lookups through one shared, replaceable function; until SetSource installs one,
 * Find logs a warning and returns no offer.
 */
#include "orders/station/station_offers.hpp"

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"

namespace game {
namespace {
StationOffers::Source& CurrentSource() {
    static engine::ResettableStatic<StationOffers::Source> source;
    return *source;
}
}  // namespace

std::optional<StationOffer> StationOffers::Find(engine::World&, std::string_view catalogName,
                                                std::string_view carKey) {
    // An empty std::function tests false here, and calling one would throw std::bad_function_call.
    if (const Source& source = CurrentSource()) return source(catalogName, carKey);
    engine::LogWarning("StationOffers: no car catalogue '{}' to look '{}' up in", catalogName, carKey);
    return std::nullopt;
}

void StationOffers::SetSource(Source source) { CurrentSource() = std::move(source); }

}  // namespace game
