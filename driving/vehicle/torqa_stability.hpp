#pragma once
// The car's driving aids, each switched on its own:
// - ABS: a braked wheel is never asked for more than its grip, so it keeps
//   rolling and the car still steers under full brake (without it, a hard
//   stop locks the wheels and the car slides straight on).
// - TCS: a driven wheel is never given more drive than its grip, so it does
//   not spin (and a wheel in the air gets none).
// - ESP: a counter-torque about the car's up axis when it turns faster than
//   its steering asks, so a slide is caught.
#include "driving/vehicle/torqa_main_component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class Torqa_Stability final : public Torqa_MainComponent {
public:
    bool ABS = true;
    bool ESP = true;
    bool TCS = true;
    /// N·m of counter-torque per rad/s of yaw beyond what the steering asks.
    float espStrength = 4000.0f;

    static void Describe(engine::TypeBuilder<Torqa_Stability>& t) {
        t.Field("ABS", &Torqa_Stability::ABS);
        t.Field("ESP", &Torqa_Stability::ESP);
        t.Field("TCS", &Torqa_Stability::TCS);
        t.Field("espStrength", &Torqa_Stability::espStrength);
    }
};

}  // namespace game
