/*
 * Switches a toggle on and off and keeps the toggles of a group exclusive. A toggle joins its
 * group's list in OnEnable and leaves it in OnDisable, so the group rules act on enabled members.
 * Toggle::Set and ToggleGroup::NotifyToggleOn call each other: the toggle that came on asks the
 * group to switch the rest off, and those pass through Set again.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

#include "engine/ui/graphic.hpp"

namespace engine {

// ---- Toggle ----

ToggleGroup* Toggle::Group() const { return _group.Get(); }

void Toggle::SetGroup(ToggleGroup* group) { SetToggleGroup(group, true); }

void Toggle::SetToggleGroup(ToggleGroup* group, bool setMemberValue) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(*this);
    // OnEnable and OnDisable pass false so that _group survives, and a toggle disabled and enabled
    // again rejoins its group, at the end of the list.
    if (setMemberValue) _group = group;
    if (group && IsActiveAndEnabled()) group->RegisterToggle(*this);
    // Joining while on turns the others off.
    if (group && _isOn && IsActiveAndEnabled()) group->NotifyToggleOn(*this);
}

void Toggle::OnEnable() {
    SetToggleGroup(_group.Get(), false);
    PlayEffect();
}

void Toggle::OnDisable() {
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

void Toggle::Set(bool value, bool sendCallback) {
    if (_isOn == value) return;
    _isOn = value;
    ToggleGroup* group = _group.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // _isOn is already stored, so switching off the only one that is on finds none on and,
        // without allowSwitchOff, puts it back to true; the callback below then reports true.
        if (_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
            _isOn = true;
            // This one must be on by now: the others, as they go off, look for a toggle that is on
            // and would otherwise turn themselves back on.
            group->NotifyToggleOn(*this, sendCallback);
        }
    }
    PlayEffect();
    if (sendCallback) onValueChanged.Invoke(_isOn);
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic.Get()) g->rendererAlpha = _isOn ? 1.f : 0.f;
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>();
    t.Field("isOn", &Toggle::_isOn);
    t.Field("toggleTransition", &Toggle::toggleTransition);
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::_group);
    t.Field("onValueChanged", &Toggle::onValueChanged);
}

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    Handle<Toggle> h(&toggle);
    if (std::find(_toggles.begin(), _toggles.end(), h) == _toggles.end()) _toggles.push_back(h);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    Handle<Toggle> h(&toggle);
    _toggles.erase(std::remove(_toggles.begin(), _toggles.end(), h), _toggles.end());
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Handle<Toggle>& h) {
        const Toggle* t = h.Get();
        return t && t->IsOn();
    });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : _toggles)
        if (Toggle* t = h.Get(); t && t->IsOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Works on a copy because the callbacks may add or remove members while the loop runs.
    const auto members = _toggles;
    for (const auto& h : members) {
        Toggle* t = h.Get();
        if (!t || t == &toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    // Otherwise the last toggle to go off would switch itself on again in Set.
    allowSwitchOff = true;
    const auto members = _toggles;
    for (const auto& h : members) {
        if (Toggle* t = h.Get()) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    // Dead handles go first, so front() below refers to a live toggle.
    _toggles.erase(std::remove_if(_toggles.begin(), _toggles.end(), [](const Handle<Toggle>& h) { return !h.Get(); }),
                   _toggles.end());
    if (allowSwitchOff || _toggles.empty()) return;
    if (!AnyTogglesOn()) {
        Toggle* first = _toggles.front().Get();
        first->SetIsOn(true);
        NotifyToggleOn(*first);
        return;
    }
    auto on = ActiveToggles();
    // Starts at 1 so the earliest registered one stays on, which also lets the others go off.
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

}  // namespace engine
