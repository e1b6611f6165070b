#pragma once
// Key codes for keyboard keys and mouse buttons. Mouse buttons are keys too so
// a binding can name either.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Tab, Backspace, Delete,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

inline constexpr int kKeyCount = static_cast<int>(Key::Mouse6) + 1;
inline constexpr int kMouseButtonCount = 7;

/// Case-insensitive. Reads what KeyName writes ("e", "7", "f3", "space",
/// "left shift", "up", "mouse 0") plus a few aliases ("enter", "esc",
/// "left control", "up arrow").
std::optional<Key> KeyFromName(std::string_view name);
/// Lower-case canonical name.
std::string_view KeyName(Key key);
/// Key::Mouse0 + button, for buttons 0..6.
std::optional<Key> MouseButtonKey(int button);

}  // namespace engine
