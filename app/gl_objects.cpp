/*
 * Makes and frees the GL names behind the owning wrappers, builds shader programs from source and
 * turns pending GL errors into text for the log. Build compiles two stages through Compile, links
 * them and hands the result to a wrapper at the very end, so each failure path frees by hand what
 * was made before it. A GL context must be current throughout.
 */
#include "app/gl_objects.hpp"

#include <vector>

#include "engine/base/log.hpp"

namespace frontend {

namespace gl_detail {
// GlName takes its deleter as a template argument, which must be a function known at compile time.
// The entry points epoxy supplies are function pointers filled in at run time, hence these thin
// functions.
void DeleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
void DeleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
void DeleteTexture(GLuint n) { glDeleteTextures(1, &n); }
void DeleteFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
void DeleteRenderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
void DeleteProgram(GLuint n) { glDeleteProgram(n); }
}  // namespace gl_detail

GlBuffer MakeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return GlBuffer(n);
}

GlVertexArray MakeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return GlVertexArray(n);
}

GlTexture MakeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return GlTexture(n);
}

namespace {

GLuint Compile(std::string_view programName, GLenum stage, std::string_view source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // The length is passed explicitly because a string_view need not end in a zero byte.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        // At least one zeroed byte, so log.data() is a valid empty string even when the driver
        // reports a length of 0.
        std::vector<char> log(static_cast<std::size_t>(logLength > 1 ? logLength : 1), '\0');
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        engine::LogError("Shader '{}' ({}) did not compile: {}", programName,
                         stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    GlProgram out;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return out;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is merely marked for deletion here; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::vector<char> log(static_cast<std::size_t>(logLength > 1 ? logLength : 1), '\0');
        glGetProgramInfoLog(program, logLength, nullptr, log.data());
        engine::LogError("Shader program '{}' did not link: {}", name, log.data());
        glDeleteProgram(program);
        return out;
    }
    out._program = GlName<gl_detail::DeleteProgram>(program);
    return out;
}

std::string DrainGlErrors() {
    std::string out;
    // Bounded, because glGetError can keep returning an error when no context is current.
    for (int i = 0; i < 16; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (!out.empty()) out += ", ";
        switch (e) {
            case GL_INVALID_ENUM: out += "GL_INVALID_ENUM"; break;
            case GL_INVALID_VALUE: out += "GL_INVALID_VALUE"; break;
            case GL_INVALID_OPERATION: out += "GL_INVALID_OPERATION"; break;
            case GL_INVALID_FRAMEBUFFER_OPERATION: out += "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
            case GL_OUT_OF_MEMORY: out += "GL_OUT_OF_MEMORY"; break;
            default: out += std::to_string(e); break;
        }
    }
    return out;
}

}  // namespace frontend
