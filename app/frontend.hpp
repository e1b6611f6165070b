#pragma once
// The desktop front end of one world: the window, the renderer and the
// interface drawn over it, window events into the world's input, and sound.
// While it lives the world renders through it (render requests and camera
// renders included) and plays through the speakers; it puts the headless
// backends back when it goes. It must not outlive the world.
#include <filesystem>
#include <memory>
#include <string>

#include "app/gl_renderer.hpp"
#include "app/sdl_input.hpp"
#include "app/ui_renderer.hpp"
#include "app/window.hpp"
#include "app/window_settings.hpp"

namespace engine {
class World;
}

namespace frontend {

struct FrontendOptions {
    WindowSettings window;
    /// Never shown (screenshots, tests, benchmarks); vsync is off then.
    bool hidden = false;
    bool audio = true;
    std::string title = "Garage";
};

class Frontend {
public:
    /// Null (logged) when no window with a 3.3 core context can be opened.
    static std::unique_ptr<Frontend> Create(engine::World& world, const FrontendOptions& options);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    /// Feeds waiting window events to the world and applies its cursor and text-entry wishes.
    /// False once the player closed the window.
    bool PumpEvents();
    /// Draws the world as it is now (after its frame) and shows it.
    void DrawFrame();
    /// Draws without showing (benchmarks; the image stays readable).
    void Render();
    /// The last frame drawn as a PNG. False (logged) when it could not be written.
    bool SaveScreenshot(const std::filesystem::path& file);
    ImageData ReadFrame() { return _renderer->ReadFrame(); }

    /// What to keep in window.json: the windowed size and the current fullscreen and vsync state.
    WindowSettings CurrentSettings() const;
    bool Minimized() const { return _input.Minimized(); }
    std::string RendererName() const { return _window->RendererName(); }
    Window& GetWindow() { return *_window; }
    GlRenderer& Renderer() { return *_renderer; }
    UiRenderer& Ui() { return *_ui; }

private:
    explicit Frontend(engine::World& world) : _world(world) {}
    void ApplyCursor();
    void ApplyTextInput();
    void SyncScreenSize();

    engine::World& _world;  // outlives this (see the class comment)
    std::unique_ptr<Window> _window;
    std::shared_ptr<GlRenderer> _renderer;
    std::unique_ptr<UiRenderer> _ui;
    SdlInput _input;
    WindowSettings _settings;
    bool _cursorLocked = false;
    bool _cursorVisible = true;
    bool _textInput = false;
    bool _audio = false;
};

}  // namespace frontend
