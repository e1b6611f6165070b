/*
 * Breaks text into lines, places glyphs as textured quads in a rectangle and records a caret
 * position for each character and for the end. Measure picks a font and an advance per code point,
 * BreakLines cuts the text by those advances, and Layout turns the lines into quads with glyphs
 * from the atlas. MeasureText shares the first two steps and needs no atlas, so its size agrees
 * with LayoutText for the same width and style. The y axis points up, so later lines have smaller
 * y.
 */
#include "app/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "app/font_atlas.hpp"

namespace frontend {

namespace {

// The two vectors run parallel to the text, one entry per code point. Lengths are in rect units;
// the font pointers are borrowed.
struct Metrics {
    int pixels = 14;
    float unit = 1.f;  // rect units per pixel
    float ascent = 0.f;
    float lineHeight = 0.f;
    std::vector<float> advances;
    std::vector<const Font*> fonts;
};

Metrics Measure(const Font& font, const Font* fallback, std::u32string_view text, const TextStyle& style) {
    Metrics m;
    const float fontSize = std::max(style.fontSize, 0.01f);
    // Glyphs are drawn at a whole pixel size and unit scales them back: fontSize 10 at 1.33 pixels
    // per unit gives 13 pixels and a unit of 10 / 13.
    m.pixels = std::clamp(static_cast<int>(std::lround(fontSize * std::max(style.pixelsPerUnit, 1e-3f))), 4, 256);
    m.unit = fontSize / static_cast<float>(m.pixels);
    const float scale = font.Scale(static_cast<float>(m.pixels));
    m.ascent = static_cast<float>(font.Ascent()) * scale * m.unit;
    // Descent is subtracted, so it is expected to be negative. The main font sets the height even
    // for lines with fallback glyphs.
    m.lineHeight = static_cast<float>(font.Ascent() - font.Descent() + font.LineGap()) * scale * m.unit *
                   std::max(style.lineSpacing, 0.f);
    m.advances.resize(text.size());
    m.fonts.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const Font* f = &font;
        // If neither font has the character, the main font keeps it.
        if (!font.HasGlyph(c) && fallback && fallback->HasGlyph(c)) f = fallback;
        m.fonts[i] = f;
        if (c == U'\n') continue;
        const float s = f->Scale(static_cast<float>(m.pixels));
        float advance = static_cast<float>(f->Advance(c)) * s;
        if (i > 0 && m.fonts[i - 1] == f && text[i - 1] != U'\n')
            advance += static_cast<float>(f->Kerning(text[i - 1], c)) * s;
        m.advances[i] = advance * m.unit;
    }
    return m;
}

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last drawn code point
    float width = 0.f;
};

// Greedy breaking that returns at least one line: empty text gives one empty line, and a final
// line feed adds another.
std::vector<Line> BreakLines(std::u32string_view text, const Metrics& m, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    Line line;
    std::size_t lastSpace = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            line.end = i;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0.f};
            lastSpace = std::string::npos;
            continue;
        }
        // A line's first character fits however narrow the width is, so no wrap leaves an empty
        // line. The small margin keeps rounding from wrapping text laid out at exactly its
        // measured width.
        const bool overflow = wrap && line.end > line.begin && line.width + m.advances[i] > maxWidth + 1e-3f;
        if (overflow && c != U' ') {
            // With advances of 1 and a width of 5, "ab cdef" overflows at the e: "ab" is finished
            // with width 2, and the new line starts at c with width 2 before e is added.
            if (lastSpace != std::string::npos && lastSpace > line.begin) {
                // Break at the last space: it is dropped, the word after it starts the new line.
                Line done{line.begin, lastSpace, 0.f};
                for (std::size_t k = done.begin; k < done.end; ++k) done.width += m.advances[k];
                lines.push_back(done);
                line = Line{lastSpace + 1, lastSpace + 1, 0.f};
                for (std::size_t k = line.begin; k < i; ++k) line.width += m.advances[k];
                line.end = i;
            } else {
                // No usable space, so the word is cut before this character.
                lines.push_back(line);
                line = Line{i, i, 0.f};
            }
            lastSpace = std::string::npos;
        }
        if (c == U' ') lastSpace = i;
        line.width += m.advances[i];
        line.end = i + 1;
    }
    lines.push_back(line);
    return lines;
}

}  // namespace

namespace {
TextLayout Layout(FontAtlas& atlas, const Font& font, const Font* fallback, std::u32string_view text,
                  const engine::UiRect& rect, const TextStyle& style) {
    TextLayout out;
    const Metrics m = Measure(font, fallback, text, style);
    out.lineHeight = m.lineHeight;
    out.ascent = m.ascent;
    const std::vector<Line> lines = BreakLines(text, m, rect.width, style.wrap);
    out.lineCount = static_cast<int>(lines.size());
    const float total = m.lineHeight * static_cast<float>(lines.size());
    // With height 100, text height 40 and alignFromTop 0.5, the text starts 30 below the top edge.
    const float top = rect.YMax() - (rect.height - total) * std::clamp(style.alignFromTop, 0.f, 1.f);
    out.carets.assign(text.size() + 1, glm::vec2(rect.x, top - m.ascent));
    // Taken before the first Get, so that LayoutText can tell if the atlas restarted during the
    // loop.
    out.atlasGeneration = atlas.Generation();
    out.quads.reserve(text.size());
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        out.extent.x = std::max(out.extent.x, line.width);
        const float baseline = top - m.ascent - static_cast<float>(li) * m.lineHeight;
        glm::vec2 pen(rect.x + (rect.width - line.width) * std::clamp(style.alignX, 0.f, 1.f), baseline);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            out.carets[i] = pen;
            const Glyph& g = atlas.Get(*m.fonts[i], text[i], m.pixels);
            if (!g.empty) {
                GlyphQuad q;
                q.min = pen + g.boxMin * m.unit;
                q.max = pen + g.boxMax * m.unit;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                // The shear grows with height above the baseline, so parts below it lean the other
                // way.
                q.skew = glm::vec2(q.min.y - baseline, q.max.y - baseline) * style.slant;
                q.index = static_cast<int>(i);
                out.quads.push_back(q);
            }
            pen.x += m.advances[i];
        }
        // The caret after a line's last character; a dropped space or line feed keeps it there.
        out.lines.emplace_back(rect.x + (rect.width - line.width) * std::clamp(style.alignX, 0.f, 1.f), pen.x, baseline);
        // For the last line this reaches one past the text size, which sets the end-of-text caret
        // too.
        const std::size_t next = li + 1 < lines.size() ? lines[li + 1].begin : text.size() + 1;
        for (std::size_t i = line.end; i < next && i <= text.size(); ++i) out.carets[i] = pen;
    }
    out.extent.y = total;
    return out;
}
}  // namespace

TextLayout LayoutText(FontAtlas& atlas, const Font& font, const Font* fallback, std::u32string_view text,
                      const engine::UiRect& rect, const TextStyle& style) {
    TextLayout out = Layout(atlas, font, fallback, text, rect, style);
    // A restart of the full atlas midway made the earlier quads stale: once more into the fresh one.
    if (atlas.Generation() != out.atlasGeneration) out = Layout(atlas, font, fallback, text, rect, style);
    return out;
}

// The wrap width matters only when style.wrap is set. Empty text still measures one line high,
// with width 0.
glm::vec2 MeasureText(const Font& font, const Font* fallback, std::u32string_view text, const TextStyle& style,
                      float wrapWidth) {
    const Metrics m = Measure(font, fallback, text, style);
    const std::vector<Line> lines = BreakLines(text, m, wrapWidth, style.wrap);
    glm::vec2 size(0.f, m.lineHeight * static_cast<float>(lines.size()));
    for (const Line& l : lines) size.x = std::max(size.x, l.width);
    return size;
}

}  // namespace frontend
