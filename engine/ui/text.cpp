/*
 * Describes the plain label's own fields for reflection, on top of those its TextGraphic base
 * already describes.
 */
#include "engine/ui/text.hpp"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Base<TextGraphic>();
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("supportRichText", &Text::supportRichText);
}

}  // namespace engine
