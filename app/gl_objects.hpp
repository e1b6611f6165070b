#pragma once
// Owning wrappers for OpenGL object names and shader programs. Every one of
// them must be destroyed while its context is current (the front end keeps
// one context for the whole run and destroys its renderers before it).
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace frontend {

template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : _name(name) {}
    ~GlName() { Reset(); }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    GlName(GlName&& o) noexcept : _name(std::exchange(o._name, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            Reset();
            _name = std::exchange(o._name, 0);
        }
        return *this;
    }
    GLuint Get() const { return _name; }
    explicit operator bool() const { return _name != 0; }
    void Reset() {
        if (_name) Delete(_name);
        _name = 0;
    }

private:
    GLuint _name = 0;
};

namespace gl_detail {
void DeleteBuffer(GLuint n);
void DeleteVertexArray(GLuint n);
void DeleteTexture(GLuint n);
void DeleteFramebuffer(GLuint n);
void DeleteRenderbuffer(GLuint n);
void DeleteProgram(GLuint n);
}  // namespace gl_detail

using GlBuffer = GlName<gl_detail::DeleteBuffer>;
using GlVertexArray = GlName<gl_detail::DeleteVertexArray>;
using GlTexture = GlName<gl_detail::DeleteTexture>;
using GlFramebuffer = GlName<gl_detail::DeleteFramebuffer>;
using GlRenderbuffer = GlName<gl_detail::DeleteRenderbuffer>;

GlBuffer MakeBuffer();
GlVertexArray MakeVertexArray();
GlTexture MakeTexture();

/// A linked program with its uniform locations looked up by name on first use.
class GlProgram {
public:
    GlProgram() = default;
    /// Compiles and links; an empty program (logged with the compiler's text) on failure.
    static GlProgram Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

    explicit operator bool() const { return static_cast<bool>(_program); }
    void Use() const { glUseProgram(_program.Get()); }
    /// -1 when the program has no such active uniform.
    GLint Location(const char* uniform) const { return glGetUniformLocation(_program.Get(), uniform); }

    void Set(const char* u, int v) const { glUniform1i(Location(u), v); }
    void Set(const char* u, float v) const { glUniform1f(Location(u), v); }
    void Set(const char* u, const glm::vec2& v) const { glUniform2f(Location(u), v.x, v.y); }
    void Set(const char* u, const glm::vec3& v) const { glUniform3f(Location(u), v.x, v.y, v.z); }
    void Set(const char* u, const glm::vec4& v) const { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, const glm::mat4& m) const { glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]); }

private:
    GlName<gl_detail::DeleteProgram> _program;
};

/// The GL error names raised since the last call, "" when none (for logs).
std::string DrainGlErrors();

}  // namespace frontend
