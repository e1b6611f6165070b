#pragma once
// Reconciles the stored quality level with the engine when its scene starts:
// a first start gets the platform's default level, an iOS device is held at
// the lowest level, and the component removes itself afterwards.
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class StartQualitySetter final : public engine::Component {
public:
    void Start() override;

    static void Describe(engine::TypeBuilder<StartQualitySetter>& t) {
        t.Field("defaultSwitch_Mobile", &StartQualitySetter::defaultSwitch_Mobile);
        t.Field("defaultSwitch_PC", &StartQualitySetter::defaultSwitch_PC);
    }

    int defaultSwitch_Mobile = 0;
    int defaultSwitch_PC = 1;

private:
    engine::Routine SetLevel();
    void Reconcile();
};

}  // namespace game
