/*
 * Translates SDL events into calls on the world's input system and its focus and pause callbacks.
 * Handle switches on the event type, sends keys through KeyFromSdl and scales pointer positions by
 * the two sizes SetGeometry stored. The _held array, indexed by engine key with mouse buttons from
 * Key::Mouse0 on, lets a press or release through only when it changes the state, and ReleaseAll
 * walks the same array to end held input. Both sizes start at 1 by 1, so SetGeometry has to run
 * before pointer events can give useful positions.
 */
#include "app/sdl_input.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace frontend {

using engine::Key;

namespace {

// Letters, digits and function keys map by offset, which needs both SDL's codes and the engine's
// Key values to be consecutive within each range: SDLK_c is two past SDLK_a and gives Key::A + 2.
// Both Enter keys give Key::Return, so they share one held flag.
std::optional<Key> FromKeycode(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

// Only letters and digits have a fallback by position. A scancode names the place on a US
// keyboard, so the key right of Tab gives Q whatever it types.
std::optional<Key> FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // The number row runs 1..9 then 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    // SDL puts 0 after 9, so the offset used above would land past Alpha9 instead of on Alpha0.
    if (sc == SDL_SCANCODE_0) return Key::Alpha0;
    return std::nullopt;
}

/// SDL numbers buttons left 1, middle 2, right 3, then extras; the engine 0 left, 1 right, 2 middle.
int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        // Extra buttons move down by one, SDL 4 to 7 becoming 3 to 6. Any other number gives -1,
        // which Handle must drop before it indexes _held.
        default: return sdlButton >= 4 && sdlButton <= 7 ? sdlButton - 1 : -1;
    }
}

}  // namespace

std::optional<Key> KeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode) {
    // The layout wins: on an AZERTY keyboard the key that types A is Key::A, although it sits
    // where a US keyboard has Q.
    if (auto k = FromKeycode(sym)) return k;
    // Layouts whose letter keys type other scripts still reach the game by key position.
    return FromScancode(scancode);
}

void SdlInput::SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1 on each axis, because the window size is a divisor and the drawable size minus 1
    // is an upper clamp limit.
    _window = glm::max(windowSize, glm::ivec2(1));
    _drawable = glm::max(drawableSize, glm::ivec2(1));
}

glm::vec2 SdlInput::ToPixels(float x, float y) const {
    // With an 800x600 window and a 1600x1200 drawable the scale is 2, so window point (10, 0)
    // becomes pixel (20, 1199), in the top row.
    const glm::vec2 scale = glm::vec2(_drawable) / glm::vec2(_window);
    // Window rows count down from the top; the engine's count up from the bottom.
    return {x * scale.x, static_cast<float>(_drawable.y - 1) - y * scale.y};
}

// Only a finger going down may create a slot. Motion or an up from an unknown finger gets -1 and
// is ignored by Handle. With slots 0 and 2 taken, the next finger gets 1.
int SdlInput::FingerSlot(SDL_FingerID id, bool create) {
    if (auto it = _fingers.find(id); it != _fingers.end()) return it->second;
    if (!create) return -1;
    // The lowest id no finger holds, so ids stay small like the engine's touch indices.
    int slot = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.second == slot; })) ++slot;
    _fingers[id] = slot;
    return slot;
}

void SdlInput::ReleaseAll(engine::World& world) {
    engine::InputSystem& input = world.Input();
    for (int i = 0; i < engine::kKeyCount; ++i) {
        if (!_held[static_cast<std::size_t>(i)]) continue;
        // Cleared as the release is sent, so the real key-up arriving later finds the key already
        // up and is not reported twice.
        _held[static_cast<std::size_t>(i)] = false;
        // A non-negative offset is the mouse button number. This relies on no keyboard key having
        // a value above Key::Mouse0.
        const int mouse = i - static_cast<int>(Key::Mouse0);
        if (mouse >= 0) input.OnMouseButton(mouse, false);
        else input.OnKeyUp(static_cast<Key>(i));
    }
}

bool SdlInput::Handle(const SDL_Event& e, engine::World& world) {
    engine::InputSystem& input = world.Input();
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: return false;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
                    // The event carries screen units, while a high-density display has more pixels
                    // than that, so SDL is asked for the pixel size. If the window is not found,
                    // the event's size serves for both.
                    glm::ivec2 drawable{e.window.data1, e.window.data2};
                    if (w) SDL_GL_GetDrawableSize(w, &drawable.x, &drawable.y);
                    SetGeometry({e.window.data1, e.window.data2}, drawable);
                    // The member is passed, not the local value, because SetGeometry has raised it
                    // to at least 1.
                    input.SetScreenSize(_drawable);
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (!_focused) break;
                    _focused = false;
                    // The key-ups may now go to another window, which would leave keys stuck down
                    // here. They are released before the world hears of the focus loss.
                    ReleaseAll(world);
                    world.ApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (_focused) break;
                    _focused = true;
                    world.ApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (_minimized) break;
                    _minimized = true;
                    world.ApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    // Any of these three events ends a minimise; the flag lets only the first of
                    // them resume the world.
                    if (!_minimized) break;
                    _minimized = false;
                    world.ApplicationPause(false);
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            auto key = KeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            if (!key) break;
            if (e.key.repeat) {
                const bool editing = *key == Key::Backspace || *key == Key::Delete || *key == Key::LeftArrow ||
                                     *key == Key::RightArrow;
                // Checking _held keeps a repeat from pressing a key again after ReleaseAll let it
                // go. The flag stays true through the up and down, since the key itself never
                // moved.
                if (_textEntry && editing && e.type == SDL_KEYDOWN && _held[static_cast<std::size_t>(*key)]) {
                    // Up then down: the input system shows the new press in the next frame.
                    input.OnKeyUp(*key);
                    input.OnKeyDown(*key);
                }
                break;
            }
            const bool down = e.type == SDL_KEYDOWN;
            bool& held = _held[static_cast<std::size_t>(*key)];
            // Drops a press of a key already held and a release of one already up, such as a key
            // pressed before the window had focus.
            if (held == down) break;
            held = down;
            if (down) input.OnKeyDown(*key);
            else input.OnKeyUp(*key);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; their mouse copies would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = EngineButton(e.button.button);
            if (button < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            bool& held = _held[static_cast<std::size_t>(static_cast<int>(Key::Mouse0) + button)];
            if (held == down) break;
            held = down;
            input.OnMouseButton(button, down);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const glm::vec2 scale = glm::vec2(_drawable) / glm::vec2(_window);
            // Motion scales like a position but has no offset, and y changes sign: 5 screen units
            // down at scale 2 is a delta of -10.
            const glm::vec2 delta{static_cast<float>(e.motion.xrel) * scale.x,
                                  -static_cast<float>(e.motion.yrel) * scale.y};
            // In relative mode the position is frozen; only the motion matters.
            const glm::vec2 pos = SDL_GetRelativeMouseMode() ? input.MousePosition()
                                                             : ToPixels(static_cast<float>(e.motion.x),
                                                                        static_cast<float>(e.motion.y));
            input.OnMouseMove(pos, delta);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            glm::vec2 d{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
            // Natural scrolling makes SDL report both axes reversed; negating them restores the
            // usual signs.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
            input.OnMouseWheel(d);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            const glm::vec2 size(_drawable);
            // Finger positions are fractions of the window, not screen units, so ToPixels does not
            // fit. The clamp keeps the far edge inside: x = 1.0 on 1600 pixels would give 1600 and
            // becomes 1599.
            const glm::vec2 pos{std::clamp(e.tfinger.x * size.x, 0.f, size.x - 1.f),
                                std::clamp(size.y - 1.f - e.tfinger.y * size.y, 0.f, size.y - 1.f)};
            engine::TouchPhase phase = engine::TouchPhase::Moved;
            if (e.type == SDL_FINGERDOWN) phase = engine::TouchPhase::Began;
            if (e.type == SDL_FINGERUP) {
                phase = engine::TouchPhase::Ended;
                // Frees the slot for the next finger; the local copy still names it for the Ended
                // call below.
                _fingers.erase(e.tfinger.fingerId);
            }
            input.OnTouch(slot, phase, pos);
            break;
        }
        case SDL_TEXTINPUT: input.OnTextInput(e.text.text); break;
        default: break;
    }
    return true;
}

}  // namespace frontend
