/*
 * Opens an SDL window with an OpenGL 3.3 core context and tracks its size, fullscreen and vsync
 * state. Open goes step by step: video, context attributes, window, context, version check and
 * last the swap interval, which needs the context current. A step that fails returns null, and the
 * destructor releases what had been made by then. A fullscreen change is recorded after SDL
 * accepts it, while the vsync wish is stored even if the driver refuses.
 */
#include "app/window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/base/log.hpp"

namespace frontend {

// An empty variable counts as unset. The answer rests on the environment alone, so an empty result
// does not prove that a display can be reached.
std::string Window::DisplayProblem() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return {};
    return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
}

namespace {
/// Video starts once and stays up for the process: shutting it down unloads the GL driver,
/// whose own lifetime allocations would then read as leaks, and the system reclaims it all
/// at exit anyway. This is process state of the platform library, not game state.
bool StartVideo() {
    // Becomes true only after success, so a failed start is tried again on the next call.
    static bool started = false;
    if (started) return true;
    SDL_SetMainReady();
    // The compositor should not be switched off just because a game window is open.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::LogError("Window: video could not start: {}", SDL_GetError());
        return false;
    }
    started = true;
    return true;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    std::unique_ptr<Window> w(new Window());
    if (!StartVideo()) return nullptr;
    // Without a reachable display SDL falls back to drawing offscreen: fine for a hidden
    // window, useless for one the player should see.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && (driver == "offscreen" || driver == "dummy")) {
        engine::LogError("Window: no display to show a window on (only SDL's '{}' video driver started)", driver);
        return nullptr;
    }
    // SDL reads these when the window and context are created, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.size.x, options.size.y, flags);
    if (!w->_window) {
        engine::LogError("Window: could not be created: {}", SDL_GetError());
        return nullptr;
    }
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        engine::LogError("Window: no OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->_window, static_cast<SDL_GLContext>(w->_context));
    // epoxy packs the version as 10 * major + minor: 3.3 is 33, 4.5 is 45.
    if (epoxy_gl_version() < 33) {
        engine::LogError("Window: OpenGL {}.{} is too old (3.3 is needed)", epoxy_gl_version() / 10,
                         epoxy_gl_version() % 10);
        return nullptr;
    }
    w->_windowedSize = options.size;
    w->_fullscreen = options.fullscreen && !options.hidden;
    w->_hidden = options.hidden;
    // SetVsync also stores its argument as the wish; the next line puts back the player's own,
    // which a hidden window would otherwise turn into false.
    w->SetVsync(options.vsync && !options.hidden);
    w->_vsync = options.vsync;
    engine::LogInfo("Window: {}x{} ({}) on {}", options.size.x, options.size.y, driver, w->RendererName());
    return w;
}

// The context goes before the window it was made for; the null checks cover an Open that failed
// halfway.
Window::~Window() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
}

glm::ivec2 Window::Size() const {
    int x = 0, y = 0;
    SDL_GetWindowSize(_window, &x, &y);
    return {x, y};
}

glm::ivec2 Window::DrawableSize() const {
    int x = 0, y = 0;
    SDL_GL_GetDrawableSize(_window, &x, &y);
    return {x, y};
}

// Keeps the last size of the plain window: fullscreen, minimised and maximised sizes are not ones
// to restore.
void Window::RememberWindowedSize() {
    if (_fullscreen) return;
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    _windowedSize = Size();
}

void Window::SetFullscreen(bool on) {
    if (on == _fullscreen || _hidden) return;
    // Taken before the switch; afterwards Size() would report the fullscreen size.
    if (on) RememberWindowedSize();
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::LogWarning("Window: fullscreen could not be {}: {}", on ? "entered" : "left", SDL_GetError());
        // _fullscreen stays as it was, so a later call can try again.
        return;
    }
    _fullscreen = on;
}

void Window::SetVsync(bool on) {
    _vsync = on;
    const bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    _vsyncActive = on && ok;
    if (on && !ok) engine::LogWarning("Window: vsync is not available here: {}", SDL_GetError());
}

void Window::Present() { SDL_GL_SwapWindow(_window); }

std::string Window::RendererName() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

}  // namespace frontend
