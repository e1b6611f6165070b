#pragma once
// The interface as triangles: every canvas of a world turned into vertex and
// draw lists, in draw order. Overlay canvases are in screen pixels; camera and
// world-space canvases are drawn through their camera (before the overlays).
// Within a canvas graphics follow hierarchy order (later siblings on top).
//
// Each graphic's colour is multiplied by the tint of the control it belongs
// to (a button's colour transition), its rendererAlpha and the alpha of every
// canvas group above it. Masks and rect masks clip what is below them to
// their rect (a scissor in pixels). A focused text field shows a blinking
// caret in its label.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/font_atlas.hpp"

namespace engine {
class Canvas;
class Graphic;
class World;
}  // namespace engine

namespace frontend {

struct UiVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiCommand {
    /// kAtlasTexture for glyphs (the font atlas, coverage in red).
    std::uint32_t texture = 0;
    bool clip = false;
    /// The texture repeats (tiled images); otherwise its edges are clamped.
    bool repeat = false;
    /// Pixels: x, y, width, height from the bottom-left.
    glm::ivec4 scissor{0};
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiCanvasBatch {
    /// Canvas space to clip space.
    glm::mat4 matrix{1.f};
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiCommand> commands;
    int graphics = 0;
};

class UiBuilder {
public:
    static constexpr std::uint32_t kAtlasTexture = 0xFFFFFFFFu;

    struct TextureInfo {
        std::uint32_t name = 0;
        glm::ivec2 size{0};
    };
    /// A content image by name for sprites (sprite == true) or raw images; name 0 when missing.
    using TextureLookup = std::function<TextureInfo(const std::string& name, bool sprite)>;

    UiBuilder(FontAtlas& atlas, FontLibrary& fonts, TextureLookup textures, std::uint32_t whiteTexture);

    /// Every enabled canvas of `world` for a screen of `screen` pixels; `time` (seconds) blinks carets.
    std::vector<UiCanvasBatch> Build(engine::World& world, glm::ivec2 screen, double time);

private:
    struct Context;
    void AddGraphic(engine::World& world, Context& ctx, engine::Graphic& g);
    void AddQuad(Context& ctx, const glm::mat4& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                 const glm::vec4& color, glm::vec2 skew = glm::vec2(0.f));
    void AddPolygon(Context& ctx, const glm::mat4& m, const std::vector<glm::vec2>& points,
                    const std::vector<glm::vec2>& uvs, const glm::vec4& color);
    void UseTexture(Context& ctx, std::uint32_t texture, bool repeat = false);

    FontAtlas& _atlas;
    FontLibrary& _fonts;
    TextureLookup _textures;
    std::uint32_t _white;
};

}  // namespace frontend
