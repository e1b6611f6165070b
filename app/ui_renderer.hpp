#pragma once
// Draws what UiBuilder makes over the frame: one vertex stream per canvas,
// alpha-blended, with scissor rects for masked parts and the glyph atlas
// uploaded whenever new glyphs were rasterised.
#include <memory>

#include "app/font_atlas.hpp"
#include "app/gl_objects.hpp"
#include "app/gl_target.hpp"
#include "app/texture_cache.hpp"
#include "app/ui_builder.hpp"

namespace engine {
class World;
}

namespace frontend {

struct UiStats {
    int canvases = 0;
    int graphics = 0;
    int drawCalls = 0;
};

class UiRenderer {
public:
    /// Null (logged) when its program does not build. `textures` must outlive it.
    static std::unique_ptr<UiRenderer> Create(TextureCache& textures);

    /// Draws every canvas of `world` into `target` (bound here), `time` in seconds for carets.
    void Draw(engine::World& world, const GlTarget& target, double time);
    const UiStats& Stats() const { return _stats; }
    FontAtlas& Atlas() { return _atlas; }

private:
    explicit UiRenderer(TextureCache& textures);

    TextureCache& _textures;  // the renderer's; outlives this (see Create)
    FontAtlas _atlas;
    FontLibrary _fonts;
    UiBuilder _builder;
    GlProgram _program;
    GlVertexArray _vao;
    GlBuffer _vertices;
    GlBuffer _indices;
    GlTexture _atlasTexture;
    std::uint64_t _atlasVersion = 0;
    engine::World* _world = nullptr;  // set during Draw only, for the texture lookup
    UiStats _stats;
};

}  // namespace frontend
