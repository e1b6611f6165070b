#pragma once
// Lays a label's text out in its rect: lines broken at line feeds and, with
// wrapping, at spaces (or inside a word longer than the rect), each line
// aligned, the block placed from the top, centre or bottom. Sizes are in the
// rect's own units; glyphs are rasterised at fontSize * pixelsPerUnit pixels,
// so they stay sharp on a scaled canvas. Code points the font lacks come from
// the fallback font.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_types.hpp"

namespace frontend {

class Font;
class FontAtlas;

struct TextStyle {
    /// Line height of the font, in rect units.
    float fontSize = 14.f;
    /// Pixels per rect unit on screen (the canvas scale).
    float pixelsPerUnit = 1.f;
    float lineSpacing = 1.f;
    /// 0 left, 0.5 centre, 1 right.
    float alignX = 0.f;
    /// 0 top, 0.5 middle, 1 bottom.
    float alignFromTop = 0.f;
    bool wrap = true;
    /// Slant for fonts without an italic face (0: upright).
    float slant = 0.f;
};

struct GlyphQuad {
    /// Rect-local corners (y up) and atlas coordinates.
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec2 uvMin{0.f};
    glm::vec2 uvMax{0.f};
    /// Horizontal shift of the bottom and top edges (slanted text).
    glm::vec2 skew{0.f};
    /// Index of the code point it shows.
    int index = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    /// Pen position on the baseline before each code point, and after the last (size + 1 entries).
    std::vector<glm::vec2> carets;
    /// Each line's start x, end x and baseline y (underlines, strike-throughs).
    std::vector<glm::vec3> lines;
    float lineHeight = 0.f;
    float ascent = 0.f;
    int lineCount = 0;
    /// Width of the widest line and height of all lines.
    glm::vec2 extent{0.f};
    /// The atlas generation the quads refer to.
    unsigned long long atlasGeneration = 0;
};

TextLayout LayoutText(FontAtlas& atlas, const Font& font, const Font* fallback, std::u32string_view text,
                      const engine::UiRect& rect, const TextStyle& style);

/// Width and height the text needs, wrapped at `wrapWidth` when style.wrap (nothing is rasterised).
glm::vec2 MeasureText(const Font& font, const Font* fallback, std::u32string_view text, const TextStyle& style,
                      float wrapWidth);

}  // namespace frontend
