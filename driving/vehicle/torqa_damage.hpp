#pragma once
// Body damage of a car: hard impacts add to it; setting repairNow has it
// repaired at the next frame. The package offers no damage figure to read by
// name (the crash-test zone scores from the impact alone).
#include "driving/vehicle/torqa_main_component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
struct Collision;
}

namespace game {

class Torqa_Damage final : public Torqa_MainComponent {
public:
    /// Set to repair the body; cleared once repaired.
    bool repairNow = false;
    /// N·s of impulse below which an impact leaves no mark.
    float impactThreshold = 3000.0f;

    /// Marks left by hard impacts since the last repair.
    int Dents() const { return _dents; }
    /// Called by the car controller for each collision of the car.
    void OnImpact(const engine::Collision& collision);

    void Update() override;

    static void Describe(engine::TypeBuilder<Torqa_Damage>& t) {
        t.Field("repairNow", &Torqa_Damage::repairNow);
        t.Field("impactThreshold", &Torqa_Damage::impactThreshold);
    }

private:
    int _dents = 0;
};

}  // namespace game
