#pragma once
// Tells the rest of the game when the player is typing into a text field.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/input_field.hpp"

namespace game {

class InputFieldHelper : public engine::Component {
public:
    /// True at start; set by the remote switch. Not consulted by this game.
    static bool& UseTouchScreenKeyboard();
    static bool IsUsingInputField();
    static engine::Event<>& OnInputFieldEntered();
    static engine::Event<>& OnInputFieldExited();
    static engine::Event<bool>& OnUsingInputFieldChanged();

    /// Not consulted by this game.
    bool AlwaysShow = false;

    engine::InputField* Field() const { return _inputField.Get(); }

    virtual void OnSelect(const std::string& payload);
    /// Would free the cursor for typing; the game keeps the cursor unlocked, so it does nothing.
    static void StartEditing(const std::string& payload);
    static void EndedEdititng(const std::string& payload);
    /// Sets the field's text, ends its editing with it and clears the interface selection.
    void FinishedInputingText(const std::string& _text);

    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<InputFieldHelper>& t) {
        t.Field("AlwaysShow", &InputFieldHelper::AlwaysShow);
    }

private:
    static void SetUsing(bool value);

    engine::Handle<engine::InputField> _inputField;
    engine::ListenerId _selectListener;
    engine::ListenerId _endEditListener;
};

}  // namespace game
