/*
 * Answers which parts belong to a car key, from a lookup built out of the loaded entries. A search
 * by key goes through DetailsOf, which calls Build first, so the map is filled before it is read.
 * The map holds pointers into entries, so entries must stay unchanged after the first lookup.
 * CarDetailsProvider shares one catalogue, given by Init or loaded on demand, and hands out copies
 * of its lists.
 */
#include "cars/catalogue/car_details_config.hpp"

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"

namespace game {

void CarDetailsConfig::Build() const {
    if (_built) return;
    _built = true;
    for (const Entry& entry : entries) {
        if (entry.CarId.empty()) {
            engine::LogWarning("CarDetailsConfig: an entry without a car key is skipped ({} parts)",
                               entry.Details.size());
            continue;
        }
        _map.insert_or_assign(entry.CarId, &entry.Details);  // the later entry of a key wins
    }
}

const std::vector<CarDetail>* CarDetailsConfig::DetailsOf(std::string_view carId) const {
    Build();
    auto it = _map.find(carId);
    return it == _map.end() ? nullptr : it->second;
}

const CarDetail* CarDetailsConfig::GetDetailByCarAndName(std::string_view carName,
                                                         std::string_view detailName) const {
    // Empty texts leave before the lookup, so they cause no log line.
    if (carName.empty() || detailName.empty()) return nullptr;
    const std::vector<CarDetail>* details = DetailsOf(carName);
    if (!details) {
        engine::LogInfo("carName Not found = {}", carName);
        return nullptr;
    }
    engine::LogError("ADD Detail");
    for (const CarDetail& detail : *details) {
        if (detail.Name == detailName) return &detail;
    }
    return nullptr;
}

namespace {
engine::ResettableStatic<std::shared_ptr<const CarDetailsConfig>> gConfig;
}

void CarDetailsProvider::Init(std::shared_ptr<const CarDetailsConfig> config) {
    // A null is still stored, which empties the slot and makes the next Config call load the
    // resource.
    if (!config) engine::LogError("CarDetailsProvider: Init was given no parts catalogue");
    *gConfig = std::move(config);
}

std::shared_ptr<const CarDetailsConfig> CarDetailsProvider::Config(engine::World& world) {
    // A failed load leaves the slot null, so the next call tries again.
    if (!*gConfig) {
        *gConfig = world.GetContent().Load<CarDetailsConfig>(ResourcesName);
        if (!*gConfig) engine::LogError("CarDetailsProvider: the parts catalogue '{}' could not be loaded", ResourcesName);
    }
    return *gConfig;
}

std::vector<CarDetail> CarDetailsProvider::GetDetailsFor(engine::World& world, std::string_view carId) {
    std::shared_ptr<const CarDetailsConfig> config = Config(world);
    if (!config) return {};
    const std::vector<CarDetail>* details = config->DetailsOf(carId);
    return details ? *details : std::vector<CarDetail>{};
}

}  // namespace game
