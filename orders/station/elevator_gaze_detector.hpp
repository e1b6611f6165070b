#pragma once
// Where the player looks at a car lift: the repair or tuning button a lift
// offers, the lock panel with the level that unlocks a locked lift, and the
// sound on/off button while the look rests on a music source. The key E
// presses the button the look offers, once per press.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/input/key.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"

namespace engine {
class Button;
class Camera;
class TextGraphic;
}  // namespace engine

namespace game {

class ElevatorGazeDetector final : public engine::Component {
public:
    /// The object of the lift set.
    engine::Handle<engine::GameObject> elevatorManager;
    /// The look's origin; the main camera when unset.
    engine::Handle<engine::Camera> cam;
    float maxDistance = 15.f;
    engine::Handle<engine::Button> _tuningButton;
    engine::Handle<engine::Button> _repairButton;
    engine::Handle<engine::GameObject> LockPanel;
    engine::Handle<engine::TextGraphic> LockText;
    engine::Handle<engine::Button> OnOffSound;
    engine::Handle<engine::TextGraphic> OnOffText;
    TranslatableString OpensAfter;
    TranslatableString Level;
    TranslatableString OnOff;
    /// Presses the button the look offers.
    engine::Key pressKey = engine::Key::E;

    bool IsLookingAtElevator() const { return _isLookingAtElevator; }

    /// The lift display for the object the look hit.
    void TryShowForElevator(engine::GameObject* hitObject);
    /// The sound button shows while the look hits a music source.
    void ShowOnOffSound(engine::GameObject* hitObject);

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<ElevatorGazeDetector>& t);

private:
    bool _isLookingAtElevator = false;
    engine::Handle<engine::GameObject> _lastHit;
};

}  // namespace game
