/*
 * Makes the localization components and their bindable methods reachable by string name. Component
 * types are registered first, then the methods, each with its argument type, if it takes one, as
 * an extra template parameter. No component is created here, so the call belongs before the
 * loading of data that names these types.
 */
#include "frame/localization/localization_components.hpp"

#include <string>

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/localization/do_not_translate.hpp"
#include "frame/localization/font_adapter.hpp"
#include "frame/localization/image_language.hpp"
#include "frame/localization/language_btn.hpp"
#include "frame/localization/language_fonts.hpp"
#include "frame/localization/language_manager.hpp"
#include "frame/localization/language_pick_panel.hpp"
#include "frame/localization/name_tag.hpp"
#include "frame/localization/text_language.hpp"
#include "frame/localization/voice_player.hpp"

namespace game {
// Data refers to the strings, not to the C++ identifiers, so renaming a class or method must leave
// its string as it is.
void RegisterLocalizationComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    ComponentTypes::Register<LanguageManager>("LanguageManager");
    ComponentTypes::Register<LanguageBtn>("LanguageBtn");
    ComponentTypes::Register<LanguagePickPanel>("LanguagePickPanel");

    // Localized labels, pictures and voices.
    ComponentTypes::Register<TextLanguage>("TextLanguage");
    ComponentTypes::Register<FontAdapter>("FontAdapter");
    ComponentTypes::Register<LanguageFonts>("LanguageFonts");
    ComponentTypes::Register<ImageLanguage>("ImageLanguage");
    ComponentTypes::Register<NameTag>("NameTag");
    ComponentTypes::Register<DoNotTranslate>("DoNotTranslate");
    ComponentTypes::Register<VoicePlayer>("VoicePlayer");
    MessageRegistry::Register<LanguageBtn>("OnClick_SetLanguage", &LanguageBtn::OnClick_SetLanguage);
    MessageRegistry::Register<TextLanguage>("RefreshText", &TextLanguage::RefreshText);
    // The std::string parameter is the new label text, passed along with the message.
    MessageRegistry::Register<TextLanguage, std::string>("ChangeTextTo", &TextLanguage::ChangeTextTo);
    // Shares its message name with TextLanguage, but is bound to a different component type.
    MessageRegistry::Register<FontAdapter>("RefreshText", &FontAdapter::RefreshText);
    MessageRegistry::Register<ImageLanguage>("RefreshImage", &ImageLanguage::RefreshImage);
    MessageRegistry::Register<ImageLanguage, std::string>("ChangeImageTo", &ImageLanguage::ChangeImageTo);
    // The cast selects the Play that takes one float, since an overloaded name alone does not say
    // which function is meant.
    MessageRegistry::Register<VoicePlayer, float>("Play", static_cast<void (VoicePlayer::*)(float)>(&VoicePlayer::Play));
    MessageRegistry::Register<VoicePlayer>("Stop", &VoicePlayer::Stop);
}
}  // namespace game
