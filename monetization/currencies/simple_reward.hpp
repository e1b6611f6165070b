#pragma once
// A scene hook that hands the player a fixed amount of one currency or item,
// bound to a button or an event of its scene.
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class SimpleReward final : public engine::Component {
public:
    /// Name of a currency of "CURRENCIES" or of a purchasable item.
    std::string reward;
    int amount = 0;

    static void Describe(engine::TypeBuilder<SimpleReward>& t) {
        t.Field("reward", &SimpleReward::reward);
        t.Field("amount", &SimpleReward::amount);
    }

    /// `reward` consumes `amount` (a currency adds a positive amount, an item
    /// becomes owned); an unknown name is logged and gives nothing.
    void ComsumeReward();
};

}  // namespace game
