/*
 * Connects one world to an SDL window, an OpenGL renderer and optional sound. Create opens the
 * window first, since the renderers need its context, and then installs the backends in the world;
 * the destructor takes them out again before it lets go of the renderers and finally the window.
 * PumpEvents passes waiting events on and then brings screen size, cursor and text input in line
 * with what the world asks for. DrawFrame renders into an offscreen target, copies that to the
 * window and presents it.
 */
#include "app/frontend.hpp"

#include <SDL.h>

#include "app/obj_meshes.hpp"
#include "app/sdl_audio.hpp"
#include "app/sdl_url.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/url_opener.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/ui_system.hpp"

namespace frontend {

std::unique_ptr<Frontend> Frontend::Create(engine::World& world, const FrontendOptions& options) {
    std::unique_ptr<Frontend> f(new Frontend(world));
    f->_settings = options.window;
    WindowOptions wo;
    wo.title = options.title;
    wo.size = {options.window.width, options.window.height};
    wo.fullscreen = options.window.fullscreen;
    wo.vsync = options.window.vsync;
    wo.hidden = options.hidden;
    f->_window = Window::Open(wo);
    if (!f->_window) return nullptr;
    f->_renderer = GlRenderer::Create();
    if (!f->_renderer) return nullptr;
    f->_ui = UiRenderer::Create(f->_renderer->Textures());
    if (!f->_ui) return nullptr;

    engine::RenderSystem::Of(world).SetBackend(std::make_unique<GlRenderBackend>(f->_renderer));
    ObjMeshes::Install(world);
    if (options.audio) f->_audio = InstallSdlAudio(world);
    engine::UrlOpener::Of(world).SetBackend(std::make_unique<SdlUrlBackend>());
    // Text typed only reaches the game while a text field is focused.
    SDL_StopTextInput();
    f->SyncScreenSize();
    return f;
}

Frontend::~Frontend() {
    // Only a backend of this front end's type is taken out, so one of another type set in the
    // meantime stays. After a failed Create there may be none to remove.
    if (auto* rs = _world.GetSystem<engine::RenderSystem>(); rs && dynamic_cast<GlRenderBackend*>(&rs->Backend()))
        rs->SetBackend(nullptr);
    if (_audio)
        if (auto* audio = _world.GetSystem<engine::AudioSystem>()) audio->SetBackend(nullptr);
    if (auto* urls = _world.GetSystem<engine::UrlOpener>(); urls && dynamic_cast<SdlUrlBackend*>(&urls->Backend()))
        urls->SetBackend(nullptr);
    if (_window) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
        SDL_StopTextInput();
    }
    // The order matters: GL objects have to be deleted while the window's context still exists.
    _ui.reset();
    _renderer.reset();
    _window.reset();
}

void Frontend::SyncScreenSize() {
    const glm::ivec2 drawable = _window->DrawableSize();
    // Both places are compared, so a screen size that was changed in the world alone is put right
    // as well. The input gets the window size too, because mouse events arrive in window units and
    // not in pixels.
    if (drawable != _input.DrawableSize() || _world.Input().ScreenSize() != drawable) {
        _input.SetGeometry(_window->Size(), drawable);
        _world.Input().SetScreenSize(drawable);
    }
}

bool Frontend::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // Repeats are ignored so that holding the key toggles once. The event still reaches the
        // input below.
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            _window->SetFullscreen(!_window->Fullscreen());
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _window->RememberWindowedSize();
        // The loop does not stop at a quit, so events queued behind it are still handled.
        if (!_input.Handle(e, _world)) open = false;
    }
    SyncScreenSize();
    ApplyCursor();
    ApplyTextInput();
    return open;
}

void Frontend::ApplyCursor() {
    const engine::InputSystem& input = _world.Input();
    const bool locked = input.CursorLocked();
    if (locked != _cursorLocked) {
        if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0)
            engine::LogWarning("Window: the cursor could not be {}: {}", locked ? "locked" : "released", SDL_GetError());
        // Recorded even when SDL refused, so the warning is not repeated on every pump.
        _cursorLocked = locked;
    }
    const bool visible = input.CursorVisible() && !locked;
    if (visible != _cursorVisible) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        _cursorVisible = visible;
    }
}

void Frontend::ApplyTextInput() {
    bool want = false;
    if (auto* ui = _world.GetSystem<engine::UiSystem>())
        if (engine::EventSystem* es = ui->CurrentEventSystem())
            if (engine::GameObject* go = es->CurrentSelectedGameObject())
                if (auto* field = go->GetComponent<engine::InputField>())
                    want = field->IsFocused() && !field->readOnly;
    // The input is told on every pump, while SDL is called only when the state changes.
    _input.SetTextEntry(want);
    if (want == _textInput) return;
    _textInput = want;
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void Frontend::Render() {
    // A window can have an empty drawable, and a render target needs at least one pixel each way.
    const glm::ivec2 size = glm::max(_window->DrawableSize(), glm::ivec2(1));
    _renderer->RenderScreen(_world, size);
    _ui->Draw(_world, _renderer->FrameTarget(), _world.Time().unscaledTime);
}

void Frontend::DrawFrame() {
    Render();
    const GlTarget& frame = _renderer->FrameTarget();
    if (frame.Valid()) {
        const glm::ivec2 s = frame.Size();
        const glm::ivec2 d = _window->DrawableSize();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, d.x, d.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    _window->Present();
}

bool Frontend::SaveScreenshot(const std::filesystem::path& file) {
    ImageData image = _renderer->ReadFrame();
    if (!WritePng(file, image)) return false;
    engine::LogInfo("Screenshot {} ({}x{})", file.string(), image.width, image.height);
    return true;
}

WindowSettings Frontend::CurrentSettings() const {
    WindowSettings s = _settings;
    // A hidden window says nothing about the player's choice, so the settings given to Create are
    // kept. For a shown one the windowed size is used, so fullscreen dimensions do not end up in
    // the file.
    if (!_window->Hidden()) {
        s.width = _window->WindowedSize().x;
        s.height = _window->WindowedSize().y;
        s.fullscreen = _window->Fullscreen();
        s.vsync = _window->Vsync();
    }
    return s;
}

}  // namespace frontend
