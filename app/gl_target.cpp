/*
 * Keeps a framebuffer with a linearly filtered colour texture and, on request, a combined
 * depth-stencil renderbuffer. Ensure builds or rebuilds the attachments, and Bind directs drawing
 * there over the full size. A rebuild leaves the framebuffer bound while an early return binds
 * nothing, so call Bind before drawing.
 */
#include "app/gl_target.hpp"

#include "engine/base/log.hpp"

namespace frontend {

bool GlTarget::Ensure(glm::ivec2 size, bool depthStencil) {
    // GL cannot complete a framebuffer with an empty attachment, so (0, 720) becomes (1, 720).
    size = glm::max(size, glm::ivec2(1));
    // The shortcut needs a live framebuffer object, so a target that came out incomplete is tried
    // again on the next call.
    if (_fbo && size == _size && depthStencil == _hasDepth) return true;
    _size = size;
    _hasDepth = depthStencil;
    if (!_fbo) {
        GLuint n = 0;
        glGenFramebuffers(1, &n);
        _fbo = GlFramebuffer(n);
    }
    _color = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, _color.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color.Get(), 0);
    _depth.Reset();
    if (depthStencil) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        _depth = GlRenderbuffer(rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    } else {
        // The framebuffer object is reused across rebuilds, so dropping depth means clearing its
        // attachment point.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        engine::LogError("Offscreen target {}x{} is incomplete (status 0x{:x})", size.x, size.y, status);
        _fbo.Reset();
        return false;
    }
    return true;
}

void GlTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo.Get());
    glViewport(0, 0, _size.x, _size.y);
}

}  // namespace frontend
