#pragma once
// The per-car parts catalogue of the repair scene ("CarDetailsConfig"): for
// each car key the parts it sells with their picture, price, shop tab and
// tuning kind. Reached through CarDetailsProvider.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "frame/scene_flow/car_type_enum.hpp"

namespace engine {
class World;
}

namespace game {

/// The shop tab of a part. Stored as a number: never renumber.
enum class DetailCategory : std::int32_t {
    Body = 0,
    Transmission = 1,
    Engine = 2,
};

struct CarDetail {
    /// The part identifier (DetailData::Detail).
    std::string Name;
    /// Sprite name of the part's picture in shop, inventory and warehouse cells.
    std::string Image;
    int Cost = 0;
    DetailCategory Category = DetailCategory::Body;
    TuningDetailType TuningType = TuningDetailType::None;

    static void Describe(engine::TypeBuilder<CarDetail>& t) {
        t.Field("Name", &CarDetail::Name);
        t.Field("Image", &CarDetail::Image);
        t.Field("Cost", &CarDetail::Cost);
        t.Field("Category", &CarDetail::Category);
        t.Field("TuningType", &CarDetail::TuningType);
    }
};

/// The parts the repair shop sells for one order (a resource named by Order::Shop).
struct ShopCar {
    std::vector<CarDetail> Details;

    static void Describe(engine::TypeBuilder<ShopCar>& t) { t.Field("Details", &ShopCar::Details); }
};

class CarDetailsConfig {
public:
    struct Entry {
        /// The car key (CarEntry::KeyCar).
        std::string CarId;
        game::CarTypeEnum CarType = game::CarTypeEnum::None;
        std::vector<CarDetail> Details;

        static void Describe(engine::TypeBuilder<Entry>& t) {
            t.Field("CarId", &Entry::CarId);
            t.Field("CarType", &Entry::CarType);
            t.Field("Details", &Entry::Details);
        }
    };

    std::vector<Entry> entries;

    CarDetailsConfig() = default;
    CarDetailsConfig(const CarDetailsConfig& other) : entries(other.entries) {}
    CarDetailsConfig& operator=(const CarDetailsConfig& other) {
        entries = other.entries;
        _map.clear();
        _built = false;
        return *this;
    }

    /// The parts of a car key; null when the key is not in the catalogue.
    /// Built on first use: entries without a key are skipped with a warning,
    /// and a later entry of a key replaces the earlier one.
    const std::vector<CarDetail>* DetailsOf(std::string_view carId) const;
    /// The first part named detailName of that car; null for an empty text or
    /// an unknown car (logged) or part.
    const CarDetail* GetDetailByCarAndName(std::string_view carName, std::string_view detailName) const;

    static void Describe(engine::TypeBuilder<CarDetailsConfig>& t) {
        t.Field("entries", &CarDetailsConfig::entries);
    }

private:
    void Build() const;
    // One lookup serves both of the original's identical maps.
    mutable std::map<std::string, const std::vector<CarDetail>*, std::less<>> _map;
    mutable bool _built = false;
};

/// Where the repair scene finds the parts catalogue.
class CarDetailsProvider {
public:
    static constexpr std::string_view ResourcesName = "CarDetailsConfig";

    /// Sets the catalogue; null is logged as an error.
    static void Init(std::shared_ptr<const CarDetailsConfig> config);
    /// The catalogue set by Init, else loaded from the world's resources (logged when missing).
    static std::shared_ptr<const CarDetailsConfig> Config(engine::World& world);
    /// The parts of a car key; empty without a catalogue or for an unknown key.
    static std::vector<CarDetail> GetDetailsFor(engine::World& world, std::string_view carId);
};

}  // namespace game
