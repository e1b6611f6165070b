#pragma once
// The fonts that translated labels use, kept beside the language manager
// (on its object): a styled-label font and a plain-label font.
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class GameObject;
}

namespace game {

class LanguageFonts final : public engine::Component {
public:
    /// The fonts of the live language manager; null without a manager or without fonts beside it.
    static const LanguageFonts* OfManager();
    /// Puts the language font on the object's label; an empty font name leaves that label's font alone.
    void ApplyTo(engine::GameObject& labelObject) const;

    static void Describe(engine::TypeBuilder<LanguageFonts>& t) {
        t.Field("_Font", &LanguageFonts::_Font);
        t.Field("_Legacy_Font", &LanguageFonts::_Legacy_Font);
    }

    /// Content font names: styled labels (RichText), plain labels (Text).
    std::string _Font;
    std::string _Legacy_Font;
};

}  // namespace game
