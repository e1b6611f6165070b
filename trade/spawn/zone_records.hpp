#pragma once
// The records of the pick-up zones: a findable car model, one entry of the
// spawner's zone list, a saved breakdown and a saved tutorial zone.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"
#include "orders/model/detail.hpp"

namespace game {

/// The body class of a findable car; chooses the zone's title. Stored as a number.
enum class CarType : std::int32_t { Sedan = 0, SUV = 1, SportCar = 2, Coupe = 3 };

/// One findable car model (a configuration asset).
struct CarData {
    CarType type = CarType::Sedan;
    std::string key;
    TranslatableString carName;
    /// Sprite name.
    std::string carIcon;
    int carMileage = 0;
    int basePrice = 0;
    /// Template names: the drivable car loaded onto the tow truck, and the car shown in the garage.
    std::string carPrefab;
    std::string carPrefab_InGarage;

    static void Describe(engine::TypeBuilder<CarData>& t) {
        t.Field("type", &CarData::type);
        t.Field("key", &CarData::key);
        t.Field("carName", &CarData::carName);
        t.Field("carIcon", &CarData::carIcon);
        t.Field("carMileage", &CarData::carMileage);
        t.Field("basePrice", &CarData::basePrice);
        t.Field("carPrefab", &CarData::carPrefab);
        t.Field("carPrefab_InGarage", &CarData::carPrefab_InGarage);
    }
};

/// One entry of the spawner's zone list.
struct ZoneConfig {
    /// Resource name of the car's CarData.
    std::string Config;
    CarType type = CarType::Sedan;
    /// The locked garage's template; its root carries the garage.
    engine::Handle<engine::GameObject> GaragePrefab;
    /// The damage the found car carries.
    std::vector<Detail> fixedBreakdowns;
    bool isTuning = false;
    std::vector<std::string> tuningKeys;

    static void Describe(engine::TypeBuilder<ZoneConfig>& t) {
        t.Field("Config", &ZoneConfig::Config);
        t.Field("type", &ZoneConfig::type);
        t.Field("GaragePrefab", &ZoneConfig::GaragePrefab);
        t.Field("fixedBreakdowns", &ZoneConfig::fixedBreakdowns);
        t.Field("isTuning", &ZoneConfig::isTuning);
        t.Field("tuningKeys", &ZoneConfig::tuningKeys);
    }
};

struct DetailDTO {
    std::string placeDetail;
    EBreak breakdown = EBreak::None;
    bool missing = false;

    bool operator==(const DetailDTO&) const = default;

    static void Describe(engine::TypeBuilder<DetailDTO>& t) {
        t.Field("placeDetail", &DetailDTO::placeDetail);
        t.Field("breakdown", &DetailDTO::breakdown);
        t.Field("missing", &DetailDTO::missing);
    }
};

/// One tutorial zone as its file keeps it.
struct TutorialZoneSave {
    glm::vec3 zoneCenter{0.f};
    glm::vec3 garagePos{0.f};
    float timeRemaining = 0.f;
    std::vector<DetailDTO> breakdowns;

    static void Describe(engine::TypeBuilder<TutorialZoneSave>& t) {
        t.Field("zoneCenter", &TutorialZoneSave::zoneCenter);
        t.Field("garagePos", &TutorialZoneSave::garagePos);
        t.Field("timeRemaining", &TutorialZoneSave::timeRemaining);
        t.Field("breakdowns", &TutorialZoneSave::breakdowns);
    }
};

/// What a zone needs of its locked garage; the garage's root component implements it.
class IZoneGarage {
public:
    virtual ~IZoneGarage() = default;
    /// The car inside: data, key, start price, name, mileage and start tuning of the entry.
    virtual void FillFromZone(const ZoneConfig& config) = 0;
    virtual void SetZoneBreakdowns(const std::vector<Detail>& breakdowns) = 0;
};

}  // namespace game
