/*
 * Types into a linked text field from key objects in the scene. A click reads the name of the
 * currently selected object, applies the current case and edits the end of the field's text. The
 * link has to be set first, by the scene or by ShowKeyboard. Start collects the key labels once,
 * and each change of case restyles that same list, so labels added later are not in it.
 */
#include "frame/interface/keyboard_virtual.hpp"

#include <string>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/util/text.hpp"
#include "frame/localization/language_manager.hpp"

namespace game {
namespace {
// Held as a handle, so Instance gives null once the keyboard is destroyed, with no clean-up needed
// here.
engine::ResettableStatic<engine::Handle<KeyboardVirtual>> gInstance;

// An unset or destroyed object is skipped, so a scene may leave out parts such as the indicator.
void SetShown(const engine::Handle<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}
}  // namespace

KeyboardVirtual* KeyboardVirtual::Instance() { return gInstance->Get(); }

void KeyboardVirtual::Awake() { *gInstance = this; }

void KeyboardVirtual::Start() {
    _textComponents.clear();
    FindTextComponents(GetTransform());
    // The label text itself is lowered because the font style below applies to RichText only; a
    // plain label keeps this lowercase text when the case is toggled.
    for (const auto& h : _textComponents)
        if (engine::TextGraphic* label = h.Get()) label->SetText(engine::ToLower(label->GetText()));
    SetAllTextStyle(engine::FontStyles::LowerCase);
    SetShown(keyboardContainer, false);
    // Exactly one layout starts active. ChangeLanguage flips each of them, which keeps it at one
    // as long as both are set.
    const bool russian = LanguageManager::IsLanguage("ru");
    SetShown(russainKeyboard, russian);
    SetShown(englishKeyboard, !russian);
}

// Appends without clearing; Start empties the list first so that no label is in it twice.
void KeyboardVirtual::FindTextComponents(engine::Transform& tr) {
    for (engine::TextGraphic* label : tr.GetGameObject().GetComponents<engine::TextGraphic>())
        _textComponents.emplace_back(label);
    for (engine::Transform* child : tr.Children())
        if (child) FindTextComponents(*child);
}

void KeyboardVirtual::SetAllTextStyle(engine::FontStyles newStyle) {
    for (const auto& h : _textComponents)
        if (auto* rich = dynamic_cast<engine::RichText*>(h.Get())) rich->fontStyle = newStyle;
}

void KeyboardVirtual::ShowKeyboard(engine::InputField* ifLink) {
    inputFieldLink = ifLink;
    SetShown(keyboardContainer, true);
}

void KeyboardVirtual::HideKeyboard() { SetShown(keyboardContainer, false); }

void KeyboardVirtual::ChangeLanguage() {
    // ActiveSelf is the object's own flag, so the flip also works while the container is hidden.
    if (engine::GameObject* ru = russainKeyboard.Get()) ru->SetActive(!ru->ActiveSelf());
    if (engine::GameObject* en = englishKeyboard.Get()) en->SetActive(!en->ActiveSelf());
}

void KeyboardVirtual::ToggleUppercase() {
    uppercasePressed = !uppercasePressed;
    SetShown(uppercaseIndicator, uppercasePressed);
    SetAllTextStyle(uppercasePressed ? engine::FontStyles::UpperCase : engine::FontStyles::LowerCase);
    if (engine::Button* button = uppercaseButton.Get()) {
        engine::Graphic* image = button->targetGraphic.Get();
        // Tints the button's target graphic, or a graphic on the button's own object when none is
        // set.
        if (!image) image = button->GetComponent<engine::Graphic>();
        if (image) image->color = uppercasePressed ? kUppercaseTint : kLowercaseTint;
    }
}

void KeyboardVirtual::onKeyboardButtonClick() {
    engine::EventSystem* events = engine::EventSystem::Current();
    engine::GameObject* pressed = events ? events->CurrentSelectedGameObject() : nullptr;
    if (!pressed) {
        engine::LogWarning("KeyboardVirtual: a key was pressed but no key object is selected");
        return;
    }
    const std::string& name = pressed->Name();
    // Compared before the case is applied, so only this exact spelling toggles; a key named
    // "upper" would be typed as text.
    if (name == "UPPER") {
        ToggleUppercase();
        return;
    }
    // A key named "A" types "a", or "A" while uppercase is on. A key named "Enter" arrives as
    // "enter" or "ENTER", which is why TypeKey tests both spellings.
    TypeKey(uppercasePressed ? engine::ToUpper(name) : engine::ToLower(name));
}

void KeyboardVirtual::TypeKey(const std::string& keyText) {
    // Handled before the field is looked up, so the keyboard can be closed even when no field is
    // linked.
    if (keyText == "ENTER" || keyText == "enter") {
        HideKeyboard();
        return;
    }
    engine::InputField* field = inputFieldLink.Get();
    if (!field) {
        engine::LogWarning("KeyboardVirtual: no text field to type '{}' into", keyText);
        return;
    }
    std::string text = field->GetText();
    if (keyText == "CANC" || keyText == "canc") {
        // pop_back on an empty string is undefined, so an empty field is left as it is.
        if (text.empty()) return;
        // Deletes a whole code point: "я" takes two bytes in UTF-8, and removing only the last
        // byte would leave broken text.
        std::u32string wide = engine::ToUtf32(text);
        wide.pop_back();
        field->SetText(engine::ToUtf8(wide));
        return;
    }
    text += (keyText == "EMPTY" || keyText == "empty") ? std::string(" ") : keyText;
    field->SetText(std::move(text));
}

}  // namespace game
