#pragma once
// One button of the language picker; shown only for a language the game offers.
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class LanguageBtn final : public engine::Component {
public:
    void Start() override;
    void OnClick_SetLanguage();

    const std::string& LanguageCode() const { return _languageCode; }
    void SetLanguageCode(std::string code) { _languageCode = std::move(code); }

    static void Describe(engine::TypeBuilder<LanguageBtn>& t) { t.Field("languageCode", &LanguageBtn::_languageCode); }

private:
    std::string _languageCode;
};

}  // namespace game
