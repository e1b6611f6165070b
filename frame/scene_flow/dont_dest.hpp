#pragma once
#include "engine/core/component.hpp"

namespace game {

/// Keeps one instance: a later copy destroys its own object. It does not make
/// anything survive scene loads.
class DontDest final : public engine::Component {
public:
    static DontDest* instance();
    void Awake() override;
};

}  // namespace game
