/*
 * Edits a UTF-8 string by code point, under the rules of focus, content type and length. An edit
 * converts the text to UTF-32, changes it there, stores it back with the new caret and then calls
 * Changed, which refreshes the label and may raise onValueChanged. Focus begins in OnSelect or
 * ActivateInputField, which keep a copy of the text for Escape, and ends in DeactivateInputField.
 * OnUpdateSelected turns keys and typed characters into edits while the field has focus.
 */
#include "engine/ui/input_field.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text_graphic.hpp"
#include "engine/util/text.hpp"

namespace engine {

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
}  // namespace

void InputField::OnEnable() {
    // Cuts the stored text to the limit and refreshes the label without raising onValueChanged. It
    // can only lower the caret, so the next line moves it to the end.
    SetTextWithoutNotify(_text);
    _caret = static_cast<int>(CodepointCount(_text));
}

void InputField::OnDisable() {
    // A field disabled in the middle of an edit still raises onEndEdit.
    if (_focused) DeactivateInputField();
    Selectable::OnDisable();
}

// Judges `c` against the text as it is before insertion. Line breaks and control characters are
// settled before the content type, so the line type alone decides on a newline, even in a number
// field.
bool InputField::Accepts(char32_t c, const std::u32string& text, std::size_t position) const {
    if (c == U'\n' || c == U'\r') return lineType == LineType::MultiLineNewline;
    if (c < 0x20 || c == 0x7f) return false;
    switch (contentType) {
        case ContentType::IntegerNumber:
        case ContentType::Pin:
            if (IsDigit(c)) return true;
            // One minus, at the very front: "5" with the caret at 0 may become "-5", with the
            // caret at 1 it may not. Pins take digits only.
            return c == U'-' && position == 0 && text.find(U'-') == std::u32string::npos &&
                   contentType == ContentType::IntegerNumber;
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return true;
            if (c == U'-') return position == 0 && text.find(U'-') == std::u32string::npos;
            // Point and comma share one place: "1.5" takes neither a second point nor a comma.
            return (c == U'.' || c == U',') && text.find_first_of(U".,") == std::u32string::npos;
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::EmailAddress:
            return IsDigit(c) || IsAsciiLetter(c) ||
                   std::u32string_view(U"@.-_+!#$%&'*/=?^`{|}~").find(c) != std::u32string_view::npos;
        default:
            return true;
    }
}

void InputField::SetText(std::string text) {
    // Only the length is enforced here; Accepts is not consulted, so code can set text that typing
    // could not produce.
    std::u32string cps = ToUtf32(text);
    if (characterLimit > 0 && cps.size() > static_cast<std::size_t>(characterLimit))
        cps.resize(static_cast<std::size_t>(characterLimit));
    std::string next = ToUtf8(cps);
    // Compared after the cut: with a limit of 3, setting "abcd" on a field that holds "abc" raises
    // no event.
    if (next == _text) {
        UpdateLabel();
        return;
    }
    _text = std::move(next);
    // The caret is brought into range before Changed, so listeners see text and caret that agree.
    _caret = std::min(_caret, static_cast<int>(cps.size()));
    Changed(true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    std::u32string cps = ToUtf32(text);
    if (characterLimit > 0 && cps.size() > static_cast<std::size_t>(characterLimit))
        cps.resize(static_cast<std::size_t>(characterLimit));
    _text = ToUtf8(cps);
    _caret = std::min(_caret, static_cast<int>(cps.size()));
    Changed(false);
}

void InputField::SetCaretPosition(int p) { _caret = std::clamp(p, 0, static_cast<int>(CodepointCount(_text))); }

void InputField::Changed(bool notify) {
    UpdateLabel();
    if (notify) onValueChanged.Invoke(_text);
}

void InputField::UpdateLabel() {
    if (TextGraphic* label = textComponent.Get()) {
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            // One mask character per code point, not per byte: a two-byte "é" shows a single
            // asterisk.
            label->SetText(ToUtf8(std::u32string(CodepointCount(_text), asteriskChar)));
        } else {
            label->SetText(_text);
        }
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    EventSystem* es = CurrentEventSystem();
    // Selecting focuses the field (OnSelect).
    if (es && es->CurrentSelectedGameObject() != &GetGameObject() && !es->AlreadySelecting())
        es->SetSelectedGameObject(&GetGameObject());
    // Already set if the field was being edited or OnSelect has just run; copying _originalText
    // again would lose the text Escape restores. The lines below focus the field when there is no
    // event system or it is busy selecting.
    if (_focused) return;
    _focused = true;
    _originalText = _text;
    _caret = static_cast<int>(CodepointCount(_text));
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that calls DeactivateInputField again returns at
    // once and onEndEdit is raised once per edit.
    _focused = false;
    onEndEdit.Invoke(_text);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    onSelect.Invoke(_text);
    // Tested after onSelect, whose listeners may have disabled the field or already focused it.
    if (!_focused && IsActiveAndEnabled() && IsInteractable()) {
        _focused = true;
        _originalText = _text;
        _caret = static_cast<int>(CodepointCount(_text));
    }
}

void InputField::OnDeselect(BaseEventData& eventData) {
    // Comes first, so onEndEdit is raised before onDeselect.
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
    onDeselect.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::Insert(char32_t c) {
    std::u32string cps = ToUtf32(_text);
    const std::size_t at = static_cast<std::size_t>(std::clamp(_caret, 0, static_cast<int>(cps.size())));
    if (characterLimit > 0 && cps.size() >= static_cast<std::size_t>(characterLimit)) return;
    if (!Accepts(c, cps, at)) return;
    cps.insert(cps.begin() + static_cast<std::ptrdiff_t>(at), c);
    _text = ToUtf8(cps);
    _caret = static_cast<int>(at) + 1;
    Changed(true);
}

void InputField::Backspace() {
    std::u32string cps = ToUtf32(_text);
    const std::size_t at = static_cast<std::size_t>(std::clamp(_caret, 0, static_cast<int>(cps.size())));
    if (at == 0) return;
    // With the caret at 2 in "abc" this removes "b", leaving "ac" and the caret at 1.
    cps.erase(cps.begin() + static_cast<std::ptrdiff_t>(at) - 1);
    _text = ToUtf8(cps);
    _caret = static_cast<int>(at) - 1;
    Changed(true);
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!_focused) return;
    InputSystem& in = GetWorld().Input();
    // Handled before typed characters, so input arriving in the same frame is dropped. The text is
    // restored before DeactivateInputField, so onEndEdit carries the restored text.
    if (in.GetKeyDown(Key::Escape)) {
        // Cancelling restores what the field held when editing began.
        if (_text != _originalText) {
            _text = _originalText;
            _caret = static_cast<int>(CodepointCount(_text));
            Changed(true);
        }
        DeactivateInputField();
        eventData.Use();
        return;
    }
    if (!readOnly) {
        for (char32_t c : ToUtf32(in.InputString())) {
            if (c == U'\b') {
                Backspace();
            } else if ((c == U'\n' || c == U'\r') && lineType != LineType::MultiLineNewline) {
                onSubmit.Invoke(_text);
                DeactivateInputField();
                // Returning drops the rest of the frame's characters and keeps the Return check
                // below from submitting a second time.
                eventData.Use();
                return;
            } else {
                Insert(c == U'\r' ? U'\n' : c);
            }
            // A listener of onValueChanged may have ended editing; the remaining characters must
            // not go into the text then.
            if (!_focused) return;
        }
        if (in.GetKeyDown(Key::Backspace)) Backspace();
        if (in.GetKeyDown(Key::Delete)) {
            std::u32string cps = ToUtf32(_text);
            const auto at = static_cast<std::size_t>(_caret);
            if (at < cps.size()) {
                // The caret stays: at 1 in "abc", Delete leaves "ac" with the caret still at 1.
                cps.erase(cps.begin() + static_cast<std::ptrdiff_t>(at));
                _text = ToUtf8(cps);
                Changed(true);
            }
        }
        if (in.GetKeyDown(Key::LeftArrow)) SetCaretPosition(_caret - 1);
        if (in.GetKeyDown(Key::RightArrow)) SetCaretPosition(_caret + 1);
    }
    // Outside the readOnly block, so a read-only field that is not MultiLineNewline can still
    // submit.
    if (in.GetKeyDown(Key::Return)) {
        if (lineType != LineType::MultiLineNewline) {
            onSubmit.Invoke(_text);
            DeactivateInputField();
        } else if (!readOnly) {
            Insert(U'\n');
        }
    }
    eventData.Use();
}

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Base<Selectable>();
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("contentType", &InputField::contentType);
    t.Field("lineType", &InputField::lineType);
    t.Field("readOnly", &InputField::readOnly);
    // Bound to the member rather than SetText, so writing it raises no event and applies no limit;
    // OnEnable does the cutting.
    t.Field("text", &InputField::_text);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.Field("onSubmit", &InputField::onSubmit);
    t.Field("onSelect", &InputField::onSelect);
    t.Field("onDeselect", &InputField::onDeselect);
}

}  // namespace engine
