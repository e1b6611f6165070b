/*
 * Applies the case flags of a styled label to the text its base class produces, and registers the
 * label's settings by name.
 */
#include "engine/ui/rich_text.hpp"

#include "engine/util/text.hpp"

namespace engine {

std::string RichText::DisplayedText() const {
    std::string shown = TextGraphic::DisplayedText();
    // Upper case is tested first, so it wins when both case flags are set.
    if (HasStyle(fontStyle, FontStyles::UpperCase)) return ToUpper(shown);
    if (HasStyle(fontStyle, FontStyles::LowerCase)) return ToLower(shown);
    return shown;
}

void RichText::Describe(TypeBuilder<RichText>& t) {
    t.Base<TextGraphic>();
    t.Field("font", &RichText::font);
    t.Field("fontSize", &RichText::fontSize);
    t.Field("fontStyle", &RichText::fontStyle);
    t.Field("alignment", &RichText::alignment);
    t.Field("richText", &RichText::richText);
    t.Field("enableAutoSizing", &RichText::enableAutoSizing);
    t.Field("fontSizeMin", &RichText::fontSizeMin);
    t.Field("fontSizeMax", &RichText::fontSizeMax);
}

}  // namespace engine
