#pragma once
// How other code hands a car its breakdowns, found on a car object by interface.
#include <vector>

#include "orders/model/detail.hpp"

namespace game {

class ICarVisual {
public:
    virtual ~ICarVisual() = default;
    virtual void ApplyBreakdowns(const std::vector<Detail>& breakdowns) = 0;
};

/// What keeps an owned car's breakdown list (the owned-car state); the car root
/// rebuilds that list from its visible parts.
class IOwnedCarBreakdowns {
public:
    virtual ~IOwnedCarBreakdowns() = default;
    virtual void SetBreakdowns(std::vector<Detail> breakdowns) = 0;
};

}  // namespace game
