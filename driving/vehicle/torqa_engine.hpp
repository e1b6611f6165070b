#pragma once
// The car's engine: whether it runs, and what it can give the driven wheels.
// There is one fixed gear; the speed limits cut the drive.
#include "driving/vehicle/torqa_main_component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class Torqa_Engine final : public Torqa_MainComponent {
public:
    bool engineRunning = false;
    /// N·m at the crankshaft at full throttle.
    float maxEngineTorque = 400.0f;
    /// Crankshaft to wheels.
    float gearRatio = 4.0f;
    /// km/h forward and backward.
    float maxSpeed = 180.0f;
    float maxReverseSpeed = 30.0f;

    static void Describe(engine::TypeBuilder<Torqa_Engine>& t) {
        t.Field("engineRunning", &Torqa_Engine::engineRunning);
        t.Field("maxEngineTorque", &Torqa_Engine::maxEngineTorque);
        t.Field("gearRatio", &Torqa_Engine::gearRatio);
        t.Field("maxSpeed", &Torqa_Engine::maxSpeed);
        t.Field("maxReverseSpeed", &Torqa_Engine::maxReverseSpeed);
    }
};

}  // namespace game
