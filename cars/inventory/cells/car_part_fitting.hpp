#pragma once
// The repair scene's fitting cell as the strip's part cells see it: a part
// dropped over the car is offered to it. The fitting cell announces itself
// when its scene starts and withdraws when the scene ends; with none
// announced, an offer is refused.
#include <functional>

#include "cars/parts/detail_data.hpp"

namespace game {

class CarPartFitting {
public:
    /// Fits `part` on the car; true when it was fitted.
    using Fitter = std::function<bool(const DetailData& part)>;

    static void Announce(Fitter fitter);
    static void Withdraw();
    /// False when no fitting cell is announced.
    static bool Offer(const DetailData& part);
};

}  // namespace game
