/*
 * Turns the select and end-edit callbacks of one text field into a static flag and static events
 * that other code can follow. Selecting sets the flag, raises the change and then the entry;
 * ending raises the exit first and clears the flag after it. Handlers of both the entry and the
 * exit event therefore run while the flag still says true. FinishedInputingText ends editing from
 * code and goes through the field's own end-edit event, so listeners see the same sequence.
 */
#include "frame/interface/input_field_helper.hpp"

#include "engine/base/statics.hpp"
#include "engine/event/static_event.hpp"
#include "engine/ui/event_system.hpp"

namespace game {
namespace {

// One record shared by all helpers: the flag tells that a field is in use, not which one.
struct HelperState {
    bool useTouchScreenKeyboard = true;
    bool isUsingInputField = false;
};
engine::ResettableStatic<HelperState> gState;

}  // namespace

bool& InputFieldHelper::UseTouchScreenKeyboard() { return gState->useTouchScreenKeyboard; }
bool InputFieldHelper::IsUsingInputField() { return gState->isUsingInputField; }

engine::Event<>& InputFieldHelper::OnInputFieldEntered() {
    static engine::StaticEvent<> ev;
    return ev;
}

engine::Event<>& InputFieldHelper::OnInputFieldExited() {
    static engine::StaticEvent<> ev;
    return ev;
}

engine::Event<bool>& InputFieldHelper::OnUsingInputFieldChanged() {
    static engine::StaticEvent<bool> ev;
    return ev;
}

void InputFieldHelper::SetUsing(bool value) {
    // Stored before the event, so a handler that calls IsUsingInputField sees the new value. The
    // event is raised even when the value hasn't changed.
    gState->isUsingInputField = value;
    OnUsingInputFieldChanged().Raise(value);
}

void InputFieldHelper::Start() {
    engine::InputField* field = GetComponent<engine::InputField>();
    _inputField = field;
    if (!field) return;
    // This listener captures the helper, so OnDestroy has to remove it from a field that lives on.
    // The end-edit listener below captures nothing, as EndedEdititng is static.
    _selectListener = field->onSelect.AddListener([this](std::string payload) {
        OnSelect(payload);
        StartEditing(payload);
    });
    _endEditListener = field->onEndEdit.AddListener([](std::string payload) { EndedEdititng(payload); });
}

void InputFieldHelper::OnDestroy() {
    // The field may be gone before its helper; the handle then gives null and there is nothing to
    // remove.
    if (engine::InputField* field = _inputField.Get()) {
        field->onSelect.RemoveListener(_selectListener);
        field->onEndEdit.RemoveListener(_endEditListener);
    }
}

void InputFieldHelper::OnSelect(const std::string& /*payload*/) {
    SetUsing(true);
    OnInputFieldEntered().Raise();
}

void InputFieldHelper::StartEditing(const std::string& /*payload*/) {}

void InputFieldHelper::EndedEdititng(const std::string& /*payload*/) {
    OnInputFieldExited().Raise();
    SetUsing(false);
}

void InputFieldHelper::FinishedInputingText(const std::string& _text) {
    // Looks the field up directly when the handle is empty, so the call also works before Start
    // has run.
    engine::InputField* field = _inputField ? _inputField.Get() : GetComponent<engine::InputField>();
    if (!field) return;
    // Set before editing ends, so that the end-edit listeners receive the new text.
    field->SetText(_text);
    // Ending the focus raises the end of editing itself; raised once either way.
    if (field->IsFocused()) {
        field->DeactivateInputField();
    } else {
        field->onEndEdit.Invoke(field->GetText());
    }
    if (engine::EventSystem* events = engine::EventSystem::Current()) events->SetSelectedGameObject(nullptr);
}

}  // namespace game
