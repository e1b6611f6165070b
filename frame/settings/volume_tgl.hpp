#pragma once
// The sound-mute switch of the settings screen: on = the player muted the
// sound, stored as the presence of "SoundMute".
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/toggle.hpp"

namespace game {

class VolumeTgl final : public engine::Component {
public:
    /// Seconds of game time after the scene starts before the switch shows the stored state.
    static constexpr double kBindDelaySeconds = 1.0;

    void Start() override;
    /// Stores the switch's state and mutes or unmutes for the player.
    void SetNewValue();
    /// Shows the stored state on the switch without notifying its listeners.
    void LoadState();

    static void Describe(engine::TypeBuilder<VolumeTgl>&) {}

private:
    engine::Routine BindLater();
    engine::Handle<engine::Toggle> _myToggle;
};

}  // namespace game
