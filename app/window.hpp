#pragma once
// The game's window with its OpenGL 3.3 core context (SDL2 + libepoxy). One
// window per run; the context stays current on the main thread while it lives.
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace frontend {

struct WindowOptions {
    std::string title = "Garage";
    /// Screen coordinates when not fullscreen.
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool vsync = true;
    /// Never shown (screenshots and tests); drawing still works.
    bool hidden = false;
};

class Window {
public:
    /// Why no window can be opened here ("" when one might): no DISPLAY or WAYLAND_DISPLAY.
    static std::string DisplayProblem();
    /// Null (logged with SDL's reason) when video, the window or a 3.3 core context fails.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Native() const { return _window; }
    /// Size in screen coordinates (what mouse events use).
    glm::ivec2 Size() const;
    /// Size in pixels of the default framebuffer.
    glm::ivec2 DrawableSize() const;
    /// The size to remember in window.json: the windowed size, even while fullscreen.
    glm::ivec2 WindowedSize() const { return _windowedSize; }
    void RememberWindowedSize();
    bool Fullscreen() const { return _fullscreen; }
    void SetFullscreen(bool on);
    /// The player's wish (what window.json keeps).
    bool Vsync() const { return _vsync; }
    /// Whether presenting really waits for the display (false where the driver refuses).
    bool VsyncActive() const { return _vsyncActive; }
    void SetVsync(bool on);
    bool Hidden() const { return _hidden; }
    void Present();
    /// GL_RENDERER and GL_VERSION, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6".
    std::string RendererName() const;

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    glm::ivec2 _windowedSize{0};
    bool _fullscreen = false;
    bool _vsync = true;
    bool _vsyncActive = false;
    bool _hidden = false;
};

}  // namespace frontend
