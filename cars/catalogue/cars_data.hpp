#pragma once
// The catalogue of car models: for each its key, its two templates (the shop
// car of lifts and the repair and tuning scenes, and the drivable owned car)
// and its picture.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "frame/scene_flow/car_type_enum.hpp"

namespace engine {
class Content;
class GameObject;
}  // namespace engine

namespace game {

struct CarEntry {
    CarTypeEnum CarTypeP = CarTypeEnum::None;
    /// Orders, offers, lifts, garages and saves name a car by this key.
    std::string KeyCar;
    /// Template names (content/templates); each root carries a CarSelector.
    std::string ShopPrefab;
    std::string OwnedPrefab;
    /// Sprite name.
    std::string Icon;

    static void Describe(engine::TypeBuilder<CarEntry>& t) {
        t.Field("CarTypeP", &CarEntry::CarTypeP);
        t.Field("KeyCar", &CarEntry::KeyCar);
        t.Field("ShopPrefab", &CarEntry::ShopPrefab);
        t.Field("OwnedPrefab", &CarEntry::OwnedPrefab);
        t.Field("Icon", &CarEntry::Icon);
    }
};

class CarsData {
public:
    static constexpr std::string_view kResourceName = "CarsData";

    std::vector<CarEntry> carEntries;

    /// By KeyCar, built on first use and kept: entries without a key are left
    /// out, and of several with one key the first wins.
    const std::map<std::string, const CarEntry*, std::less<>>& Entries() const;
    /// Null when the key is not in the catalogue.
    const CarEntry* Find(std::string_view keyCar) const;

    CarsData() = default;
    CarsData(const CarsData& other) : carEntries(other.carEntries) {}
    CarsData& operator=(const CarsData& other) {
        carEntries = other.carEntries;
        _entries.clear();
        _built = false;
        return *this;
    }

    static void Describe(engine::TypeBuilder<CarsData>& t) { t.Field("carEntries", &CarsData::carEntries); }

private:
    mutable std::map<std::string, const CarEntry*, std::less<>> _entries;
    mutable bool _built = false;
};

/// A car template by name, checked once per template: a part that claims 0
/// bolts could never be screwed on, so it is refused (one error naming the
/// template and the part) and left bolt-less. Null, logged, when missing.
engine::GameObject* LoadCarTemplate(engine::Content& content, std::string_view templateName);

}  // namespace game
