#pragma once
// An on/off control. In a group at most one is on; without allowSwitchOff
// exactly one is (clicking the one that is on keeps it on and still reports true).
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    /// The check mark, shown while on.
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    /// Sets the value and raises onValueChanged (when it changed).
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* Group() const;
    /// Leaves the old group and joins `group` (null: none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Toggle>& t);

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void SetToggleGroup(ToggleGroup* group, bool setMemberValue);
    void PlayEffect();

    bool _isOn = true;
    Handle<ToggleGroup> _group;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    /// Turns every member off (allowed even without allowSwitchOff).
    void SetAllTogglesOff(bool sendCallback = true);
    /// Turns the others off because `toggle` came on.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// Without allowSwitchOff: the first member on if none is, and only the first if several are.
    void EnsureValidState();

    void OnEnable() override { EnsureValidState(); }
    void Start() override { EnsureValidState(); }

    static void Describe(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

private:
    std::vector<Handle<Toggle>> _toggles;
};

}  // namespace engine
