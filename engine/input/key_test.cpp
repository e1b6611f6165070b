/*
 * Checks that key names and Key values convert both ways without loss, and that aliases and mouse
 * button numbers reach the right key. The first test walks the whole enum, so a new key is covered
 * as soon as kKeyCount includes it.
 */
#include "engine/input/key.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine {
namespace {

TEST(KeyName, EveryKeyHasADistinctNameThatReadsBack) {
    std::set<std::string_view> seen;
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        const std::string_view name = KeyName(key);
        // insert reports false for a name already in the set, which catches two keys sharing one
        // name or a run of empty ones.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
}

TEST(KeyName, ParsesNamesAndAliases) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // Covers mixed case, aliases and near misses: "leftshift" lacks the space, and "f13" and
    // "mouse 7" are one past the last name of their group.
    const Case cases[] = {
        {"e", Key::E},
        {"E", Key::E},
        {"z", Key::Z},
        {"0", Key::Alpha0},
        {"9", Key::Alpha9},
        {"f1", Key::F1},
        {"F12", Key::F12},
        {"space", Key::Space},
        {"escape", Key::Escape},
        {"esc", Key::Escape},
        {"return", Key::Return},
        {"enter", Key::Return},
        {"backspace", Key::Backspace},
        {"up", Key::UpArrow},
        {"right arrow", Key::RightArrow},
        {"left shift", Key::LeftShift},
        {"Right Shift", Key::RightShift},
        {"left ctrl", Key::LeftControl},
        {"right control", Key::RightControl},
        {"right alt", Key::RightAlt},
        {"mouse 0", Key::Mouse0},
        {"mouse 6", Key::Mouse6},
        {"mouse 7", std::nullopt},
        {"leftshift", std::nullopt},
        {"", std::nullopt},
        {"f13", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << '"' << c.name << '"';
}

TEST(KeyName, MouseButtonsMapToMouseKeys) {
    EXPECT_EQ(MouseButtonKey(0), Key::Mouse0);
    EXPECT_EQ(MouseButtonKey(6), Key::Mouse6);
    // Buttons 7 and -1 sit just outside the range 0 to 6.
    EXPECT_EQ(MouseButtonKey(7), std::nullopt);
    EXPECT_EQ(MouseButtonKey(-1), std::nullopt);
}

}  // namespace
}  // namespace engine
