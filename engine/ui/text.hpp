/*
 * Adds font settings to the shared label base and answers its two questions: the size to measure
 * with and whether markup counts.
 */
#pragma once
// The plain label.
#include <string>

#include "engine/ui/text_graphic.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

class Text : public TextGraphic {
public:
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

    /// Content name of the font.
    std::string font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool supportRichText = true;

    // A fontSize of 20 with lineSpacing 1.5 gives 30, used for line height and character width
    // alike.
    float FontSizeValue() const override { return float(fontSize) * lineSpacing; }

    static void Describe(TypeBuilder<Text>& t);

protected:
    bool RichTextEnabled() const override { return supportRichText; }
};

}  // namespace engine
