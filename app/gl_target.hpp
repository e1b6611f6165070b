#pragma once
// An offscreen place to draw: what cameras with target textures, the scene
// before post-processing and the finished frame are drawn into.
#include <glm/glm.hpp>

#include "app/gl_objects.hpp"

namespace frontend {

/// An offscreen target: an RGBA8 colour texture with a depth-stencil buffer (optional).
class GlTarget {
public:
    /// Recreates the attachments when the size changed; false (logged) when incomplete.
    bool Ensure(glm::ivec2 size, bool depthStencil = true);
    void Bind() const;
    glm::ivec2 Size() const { return _size; }
    GLuint ColorTexture() const { return _color.Get(); }
    GLuint Framebuffer() const { return _fbo.Get(); }
    bool Valid() const { return static_cast<bool>(_fbo); }

private:
    GlFramebuffer _fbo;
    GlTexture _color;
    GlRenderbuffer _depth;
    glm::ivec2 _size{0};
    bool _hasDepth = false;
};

}  // namespace frontend
