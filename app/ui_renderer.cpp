/*
 * Turns the canvas batches of a world into GL draw calls. Create compiles the program and records
 * the vertex layout once; each Draw builds the batches, uploads the glyph atlas if its version
 * moved, then streams batch after batch through the same two buffers. The build has to come before
 * the upload, since it may rasterise new glyphs. The world pointer is set just for the build,
 * because the builder's texture lookup reads it.
 */
#include "app/ui_renderer.hpp"

#include <cstddef>

#include "app/shaders.hpp"
#include "engine/core/world.hpp"

namespace frontend {

namespace {
const std::vector<std::string> kSpriteFolders = {"sprites", "textures"};
const std::vector<std::string> kRawFolders = {"textures", "sprites"};
}  // namespace

// The builder is handed _atlas and _fonts, which is why the class declares both before it: members
// are constructed in declaration order. The lookup captures this, so the object has to stay at one
// address.
UiRenderer::UiRenderer(TextureCache& textures)
    : _textures(textures),
      _builder(
          _atlas, _fonts,
          [this](const std::string& name, bool sprite) {
              GpuTexture t = _textures.ByName(name, sprite ? kSpriteFolders : kRawFolders, _world->GetContent());
              return UiBuilder::TextureInfo{t.name, t.size};
          },
          textures.White().name) {}

std::unique_ptr<UiRenderer> UiRenderer::Create(TextureCache& textures) {
    std::unique_ptr<UiRenderer> r(new UiRenderer(textures));
    r->_program = GlProgram::Build("ui", shaders::kUiVertex, shaders::kUiFragment);
    if (!r->_program) return nullptr;
    r->_vao = MakeVertexArray();
    r->_vertices = MakeBuffer();
    r->_indices = MakeBuffer();
    // The vertex array records the element buffer binding and, per attribute, the buffer bound at
    // that moment, so both buffers are bound while it is active.
    glBindVertexArray(r->_vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, r->_vertices.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->_indices.Get());
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    r->_atlasTexture = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, r->_atlasTexture.Get());
    // The default minifying filter expects mipmaps; with a single level the atlas would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return r;
}

void UiRenderer::Draw(engine::World& world, const GlTarget& target, double time) {
    _stats = {};
    _world = &world;
    std::vector<UiCanvasBatch> batches = _builder.Build(world, target.Size(), time);
    _world = nullptr;
    if (batches.empty()) return;

    if (_atlasVersion != _atlas.Version()) {
        glBindTexture(GL_TEXTURE_2D, _atlasTexture.Get());
        // Atlas rows are one byte per pixel without padding; the default alignment of 4 would skew
        // sizes not divisible by 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlas.Size(), _atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     _atlas.Pixels().data());
        _atlasVersion = _atlas.Version();
    }

    target.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE for the source so that coverage adds up: 0.5 over an opaque pixel gives
    // 0.5 + 0.5 = 1, not 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    _program.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao.Get());
    for (const UiCanvasBatch& b : batches) {
        ++_stats.canvases;
        _stats.graphics += b.graphics;
        _program.Set("uMatrix", b.matrix);
        glBindBuffer(GL_ARRAY_BUFFER, _vertices.Get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(UiVertex)),
                     b.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(std::uint32_t)),
                     b.indices.data(), GL_STREAM_DRAW);
        for (const UiCommand& c : b.commands) {
            if (c.indexCount == 0) continue;
            const bool atlas = c.texture == UiBuilder::kAtlasTexture;
            glBindTexture(GL_TEXTURE_2D, atlas ? _atlasTexture.Get() : c.texture);
            if (!atlas) {
                // One texture may be a tiled background here and a clamped sprite there.
                const GLint wrap = c.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            }
            _program.Set("uAlphaOnly", atlas ? 1 : 0);
            if (c.clip) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(c.scissor.x, c.scissor.y, c.scissor.z, c.scissor.w);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // With an element buffer bound, the pointer is a byte offset: firstIndex 6 starts at
            // byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
            ++_stats.drawCalls;
        }
    }
    // A scissor left on would also clip later clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace frontend
