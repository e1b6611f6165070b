#pragma once
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Holder of a weapon button's two images; no behaviour of its own.
class WeaponUIButton final : public engine::Component {
public:
    engine::Handle<engine::GameObject> iconImage;
    engine::Handle<engine::GameObject> SelectImage;

    static void Describe(engine::TypeBuilder<WeaponUIButton>& t) {
        t.Field("iconImage", &WeaponUIButton::iconImage);
        t.Field("SelectImage", &WeaponUIButton::SelectImage);
    }
};

}  // namespace game
