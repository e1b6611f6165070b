#pragma once
// A card that shows an ad-unlocked store item; the item refreshes its cards
// whenever its count or grants change.
#include "engine/core/component.hpp"

namespace game {

class IAPLink : public engine::Component {
public:
    virtual void UpdateState() = 0;
};

}  // namespace game
