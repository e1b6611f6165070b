/*
 * Translates between Key values and their text names, and from mouse button numbers to keys. One
 * table indexed by the key's number serves both directions, and a second list adds alternative
 * spellings that are accepted when reading but never written.
 */
#include "engine/input/key.hpp"

#include <array>
#include <string>

namespace engine {
namespace {

// Must stay in the order of the Key enum, since a name's index is the key's value. An extra entry
// fails to compile, but a missing one only leaves an empty name at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "space", "return", "escape", "tab", "backspace", "delete",
    "up", "down", "left", "right",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "mouse 0", "mouse 1", "mouse 2", "mouse 3", "mouse 4", "mouse 5", "mouse 6",
};

struct Alias {
    std::string_view name;
    Key key;
};

// Entries must be lower case, because they are compared with input that has already been lowered.
constexpr Alias kAliases[] = {
    {"enter", Key::Return},
    {"esc", Key::Escape},
    {"del", Key::Delete},
    {"up arrow", Key::UpArrow},
    {"down arrow", Key::DownArrow},
    {"left arrow", Key::LeftArrow},
    {"right arrow", Key::RightArrow},
    {"left control", Key::LeftControl},
    {"right control", Key::RightControl},
};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        // Lowers ASCII letters only, independent of locale: "F12" becomes "f12".
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (int i = 0; i < kKeyCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == lower) return static_cast<Key>(i);
    }
    for (const Alias& a : kAliases) {
        if (a.name == lower) return a.key;
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    // A value past the table gives "unknown", which KeyFromName does not read back.
    return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

std::optional<Key> MouseButtonKey(int button) {
    if (button < 0 || button >= kMouseButtonCount) return std::nullopt;
    // Relies on Mouse0 to Mouse6 being consecutive in the enum.
    return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
}

}  // namespace engine
