#pragma once
// The styled label (markup tags, style flags, typewriter reveal).
#include <cstdint>
#include <string>

#include "engine/ui/text_graphic.hpp"

namespace engine {

enum class FontStyles : std::uint32_t {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    LowerCase = 8,
    UpperCase = 16,
    SmallCaps = 32,
    Strikethrough = 64,
};
inline FontStyles operator|(FontStyles a, FontStyles b) {
    return static_cast<FontStyles>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
inline bool HasStyle(FontStyles set, FontStyles flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

enum class TextAlignmentOptions {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    TopJustified,
    Justified,
    BottomJustified,
};

class RichText : public TextGraphic {
public:
    /// Content name of the font asset.
    std::string font;
    float fontSize = 36.f;
    FontStyles fontStyle = FontStyles::Normal;
    TextAlignmentOptions alignment = TextAlignmentOptions::TopLeft;
    bool richText = true;
    bool enableAutoSizing = false;
    float fontSizeMin = 18.f;
    float fontSizeMax = 72.f;

    /// Case styles applied after the markup is removed.
    std::string DisplayedText() const override;
    float FontSizeValue() const override { return fontSize; }
    /// The text without markup.
    std::string GetParsedText() const { return DisplayedText(); }
    /// Measurements are always current; kept for code that asks for them.
    void ForceMeshUpdate() {}

    static void Describe(TypeBuilder<RichText>& t);

protected:
    bool RichTextEnabled() const override { return richText; }
};

}  // namespace engine
