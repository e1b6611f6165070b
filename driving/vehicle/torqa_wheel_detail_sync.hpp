#pragma once
// Keeps a drivable car's wheel colliders in step with its wheel parts: a
// wheel part taken off switches its wheel's physics off, fitting it switches
// it on. Each binding names a part id and the axle and side of its wheel.
// The part news names the car it came from; only news of this car's own
// model counts, so taking a wheel off one car leaves every other car alone.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cars/root/car_selector.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class TorqaWheelDetailSync final : public engine::Component {
public:
    /// Stored as a number: never renumber.
    enum class Side : std::int32_t { Left = 0, Right = 1 };

    struct WheelDetailBinding {
        std::string detailId;
        int axleIndex = 0;
        Side side = Side::Left;

        static void Describe(engine::TypeBuilder<WheelDetailBinding>& t) {
            t.Field("detailId", &WheelDetailBinding::detailId);
            t.Field("axleIndex", &WheelDetailBinding::axleIndex);
            t.Field("side", &WheelDetailBinding::side);
        }
    };

    /// The car's controller; the one on this object or above when unset.
    engine::Handle<Torqa_CarController> car;
    /// The car model whose parts are followed; the one on this object or below when unset.
    engine::Handle<CarSelector> carSelector;
    std::vector<WheelDetailBinding> bindings;

    /// Part id -> binding; a later binding of an id replaces an earlier one, empty ids are left out.
    void BuildLookup();
    /// News of a part of `from`: applies the bound wheel when `from` is this car's model.
    void OnDetailActiveChanged(const CarSelector& from, const std::string& detailId, bool active);
    void ApplyWheel(const WheelDetailBinding& binding, bool active);
    const std::map<std::string, WheelDetailBinding>& Lookup() const { return _map; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<TorqaWheelDetailSync>& t) {
        t.Field("car", &TorqaWheelDetailSync::car);
        t.Field("carSelector", &TorqaWheelDetailSync::carSelector);
        t.Field("bindings", &TorqaWheelDetailSync::bindings);
    }

private:
    std::map<std::string, WheelDetailBinding> _map;
};

}  // namespace game
