/*
 * Turns the raw string of a label into what is shown and estimates its size without glyphs.
 * Counting, cutting and measuring start from DisplayedText, which drops known markup when rich
 * text is on, so those tags take up no characters and no width. Lengths are in code points, not
 * bytes.
 */
#include "engine/ui/text_graphic.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/rect_transform.hpp"
#include "engine/util/text.hpp"

namespace engine {

namespace {
constexpr std::array<std::string_view, 36> kTags = {
    "b",      "i",        "u",         "s",         "color",     "size",    "alpha",  "mark",        "sup",
    "sub",    "font",     "material",  "sprite",    "voffset",   "indent",  "pos",    "align",       "width",
    "nobr",   "noparse",  "smallcaps", "lowercase", "uppercase", "allcaps", "link",   "style",       "br",
    "rotate", "gradient", "margin",    "page",      "space",     "cspace",  "mspace", "line-height", "strikethrough",
};

bool IsKnownTag(std::string_view inner) {
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    // A value or attribute ends the name, so "color=#fff" is looked up as "color".
    const auto end = inner.find_first_of("= ");
    std::string name(inner.substr(0, end));
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return std::find(kTags.begin(), kTags.end(), name) != kTags.end();
}

// Lines of the displayed text, in code points.
std::vector<std::size_t> LineLengths(const std::string& text) {
    std::vector<std::size_t> lines;
    std::size_t start = 0;
    for (;;) {
        const auto nl = text.find('\n', start);
        // The last line is added even when empty: "ab\n" gives 2 and 0, and an empty text gives a
        // single 0.
        lines.push_back(
            CodepointCount(std::string_view(text).substr(start, nl == std::string::npos ? nl : nl - start)));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}
}  // namespace

std::string StripRichTextTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view inner = text.substr(i + 1, close - i - 1);
                if (IsKnownTag(inner)) {
                    if (inner == "br" || inner == "br/") out.push_back('\n');
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unclosed or unknown tag stays as text. Only its '<' is copied before scanning goes
        // on, so a real tag inside is still found: "<x<b>" becomes "<x".
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::string TextGraphic::DisplayedText() const { return RichTextEnabled() ? StripRichTextTags(_text) : _text; }

int TextGraphic::CharacterCount() const { return static_cast<int>(CodepointCount(DisplayedText())); }

std::string TextGraphic::VisibleText() const {
    const std::u32string all = ToUtf32(DisplayedText());
    // A negative limit shows nothing; without the max, the cast to an unsigned type would make it
    // huge and show everything.
    const std::size_t n = static_cast<std::size_t>(std::max(0, maxVisibleCharacters));
    return n >= all.size() ? ToUtf8(all) : ToUtf8(std::u32string_view(all).substr(0, n));
}

float TextGraphic::PreferredWidth() const {
    std::size_t longest = 0;
    for (std::size_t len : LineLengths(DisplayedText())) longest = std::max(longest, len);
    return float(longest) * FontSizeValue() * 0.5f;
}

float TextGraphic::PreferredHeight() const {
    const std::string shown = DisplayedText();
    // LineLengths reports one line for an empty text, so that case is handled first to give no
    // height.
    if (shown.empty()) return 0.f;
    const float charWidth = FontSizeValue() * 0.5f;
    const float width = GetRectTransform().Rect().width;
    float lines = 0.f;
    for (std::size_t len : LineLengths(shown)) {
        // Wrapping is estimated from length, not word breaks: 30 code points at size 20 are 300
        // wide, which takes 3 lines in a width of 100. The max keeps a blank line one line high.
        if (wordWrapping && width > 0.f && charWidth > 0.f)
            lines += std::max(1.f, std::ceil(float(len) * charWidth / width));
        else
            lines += 1.f;
    }
    return lines * FontSizeValue();
}

void TextGraphic::Describe(TypeBuilder<TextGraphic>& t) {
    t.Base<Graphic>();
    // Goes through the virtual SetText, so an overriding class sees text set by reflection.
    t.Property("text", &TextGraphic::GetText, [](TextGraphic& g, std::string v) { g.SetText(std::move(v)); });
    t.Field("maxVisibleCharacters", &TextGraphic::maxVisibleCharacters);
    t.Field("wordWrapping", &TextGraphic::wordWrapping);
}

}  // namespace engine
