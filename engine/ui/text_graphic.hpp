#pragma once
// Labels. Text and RichText share this base: the string, its size and colour,
// the visible part, and an approximate measure (each code point is half the
// font size wide, each line one font size high) that layout uses headless;
// the window front end lays out real glyphs when it draws.
#include <string>
#include <string_view>

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_interfaces.hpp"

namespace engine {

class TextGraphic : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return _text; }
    virtual void SetText(std::string text) { _text = std::move(text); }

    /// The text as displayed: markup removed when rich text is on, case styles applied.
    virtual std::string DisplayedText() const;
    /// Code points of DisplayedText (line breaks included).
    int CharacterCount() const;
    /// The first maxVisibleCharacters code points of DisplayedText.
    std::string VisibleText() const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0.f; }
    float MinHeight() const override { return 0.f; }

    /// Canvas units per line and twice the width of a character, in the headless measure.
    virtual float FontSizeValue() const = 0;
    /// Code points beyond this are not shown (typewriter effects count this up).
    int maxVisibleCharacters = 99999;
    bool wordWrapping = true;

    static void Describe(TypeBuilder<TextGraphic>& t);

protected:
    virtual bool RichTextEnabled() const = 0;

private:
    std::string _text;
};

/// Removes markup tags (<b>, <color=#fff>, </size>...); <br> becomes a line break.
std::string StripRichTextTags(std::string_view text);

}  // namespace engine
