#include "frame/interface/i_target.hpp"

namespace game {

void ITarget::SwitchOutlineOff() {
    if (engine::Outline* outline = meOutline.Get()) outline->SetEnabled(false);
}

}  // namespace game
