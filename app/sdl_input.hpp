#pragma once
// Window events into the world: keys, mouse, wheel, touches and text for the
// input system (pixels, origin bottom-left, y up), the screen size, and focus
// and minimise changes for the world's application callbacks.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include <glm/glm.hpp>

#include "engine/input/key.hpp"

namespace engine {
class World;
}

namespace frontend {

/// The engine key for an SDL key event: the layout's key first, else the physical key.
std::optional<engine::Key> KeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode);

class SdlInput {
public:
    /// What the window looks like now: screen-coordinate size (events) and pixel size.
    void SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    glm::ivec2 DrawableSize() const { return _drawable; }

    /// Feeds one event to `world`. Returns false for a quit request (window closed).
    bool Handle(const SDL_Event& event, engine::World& world);
    /// Sends key and button ups for everything still held (focus loss).
    void ReleaseAll(engine::World& world);
    /// While a text field takes typing, held editing keys (backspace, delete, arrows)
    /// repeat: each repeat is fed as a fresh press.
    void SetTextEntry(bool on) { _textEntry = on; }
    bool Minimized() const { return _minimized; }
    bool Focused() const { return _focused; }

    /// Pixel position (bottom-left origin) of a window point in screen coordinates.
    glm::vec2 ToPixels(float x, float y) const;

private:
    int FingerSlot(SDL_FingerID id, bool create);

    glm::ivec2 _window{1};
    glm::ivec2 _drawable{1};
    std::array<bool, engine::kKeyCount> _held{};
    std::map<SDL_FingerID, int> _fingers;
    bool _minimized = false;
    bool _focused = true;
    bool _textEntry = false;
};

}  // namespace frontend
