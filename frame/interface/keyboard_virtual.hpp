#pragma once
// An on-screen keyboard made of scene buttons: the name of the pressed key
// object is what it types ("UPPER" toggles case; "CANC" deletes, "EMPTY" is a
// space and "ENTER" closes the keyboard, in either case). A key may type
// several characters.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class KeyboardVirtual final : public engine::Component {
public:
    static constexpr glm::vec4 kUppercaseTint{0.5f, 0.5f, 0.5f, 1.f};
    static constexpr glm::vec4 kLowercaseTint{1.f, 1.f, 1.f, 1.f};

    /// The keyboard created last; null when none is alive.
    static KeyboardVirtual* Instance();

    /// The field being typed into.
    engine::Handle<engine::InputField> inputFieldLink;
    engine::Handle<engine::Button> uppercaseButton;
    bool uppercasePressed = false;
    engine::Handle<engine::GameObject> uppercaseIndicator;
    engine::Handle<engine::GameObject> keyboardContainer;
    engine::Handle<engine::GameObject> russainKeyboard;
    engine::Handle<engine::GameObject> englishKeyboard;

    void ShowKeyboard(engine::InputField* ifLink);
    void HideKeyboard();
    /// Each layout switches to the opposite of its visibility.
    void ChangeLanguage();
    /// Bound to every key: types the key named by the currently selected object.
    void onKeyboardButtonClick();
    void onInputFieldClick() {}
    /// Every label below `tr` (depth first, an object before its children), inactive ones too.
    void FindTextComponents(engine::Transform& tr);
    void SetAllTextStyle(engine::FontStyles newStyle);

    const std::vector<engine::Handle<engine::TextGraphic>>& TextComponents() const { return _textComponents; }

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<KeyboardVirtual>& t) {
        t.Field("inputFieldLink", &KeyboardVirtual::inputFieldLink);
        t.Field("uppercaseButton", &KeyboardVirtual::uppercaseButton);
        t.Field("uppercaseIndicator", &KeyboardVirtual::uppercaseIndicator);
        t.Field("keyboardContainer", &KeyboardVirtual::keyboardContainer);
        t.Field("russainKeyboard", &KeyboardVirtual::russainKeyboard);
        t.Field("englishKeyboard", &KeyboardVirtual::englishKeyboard);
    }

private:
    void ToggleUppercase();
    void TypeKey(const std::string& keyText);

    std::vector<engine::Handle<engine::TextGraphic>> _textComponents;
};

}  // namespace game
