#pragma once
// Remote switch for whether the device keyboard is used: "0" off, "1" on,
// anything else ignored.
#include <string>

#include "engine/core/component.hpp"

namespace game {

class RemoteSettingsKeyboard final : public engine::Component {
public:
    void OnSetNewConfig(const std::string& conf);
};

}  // namespace game
