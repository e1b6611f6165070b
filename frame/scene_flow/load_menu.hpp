#pragma once
// Menu and map buttons load a whole scene by build index, after asking the ad
// facade for an interstitial (the facade decides whether one is shown).
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class LoadMenu final : public engine::Component {
public:
    void Load(int scene);

    static void Describe(engine::TypeBuilder<LoadMenu>&) {}
};

}  // namespace game
