// A monkey in the garage: from a fresh data folder through the start scene's
// menu and loading screen into the garage, then random keys, clicks, drags and
// wheel turns through the engine's input for two game hours of the day clock
// (two real minutes of game time, run faster than real time), then a quit and
// a second run through the menu that must load what the first one saved.
// Nothing may log an error off the allow-list below, and in the sanitizer build
// nothing may trip the sanitizers. GARAGE_SOAK_SEED replays another sequence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/key.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/game_components.hpp"
#include "orders/clock/day_controller.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 30.0;
// The day clock runs one game minute per second: two game hours.
constexpr double kSoakSeconds = 120.0;

unsigned Seed() {
    const char* seed = std::getenv("GARAGE_SOAK_SEED");
    return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20261227u;
}

/// The middle of a random active button of the loaded scenes (the screen centre when there is none).
template <typename Pick>
glm::vec2 OnSomeButton(engine::World& world, Pick& pick) {
    std::vector<engine::Button*> buttons = world.FindObjectsOfType<engine::Button>();
    if (buttons.empty()) return {640.f, 360.f};
    engine::Button* button = buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
    auto* rect = dynamic_cast<engine::RectTransform*>(&button->GetTransform());
    if (!rect) return {640.f, 360.f};
    const auto corners = rect->GetWorldCorners();
    return glm::vec2((corners[0] + corners[2]) * 0.5f);
}

// Errors the monkey may rightly cause. Each must be the game refusing a player's
// action plainly, never a fault. None so far.
constexpr std::string_view kAllowedErrors[] = {""};

/// Every error not on the allow-list; warnings are printed so a failing seed shows its story.
std::string Errors(const engine::LogCapture& log) {
    std::string out;
    for (const auto& e : log.Entries()) {
        if (e.level == engine::LogLevel::Warning) std::cout << "[soak warning] " << e.text << "\n";
        if (e.level != engine::LogLevel::Error) continue;
        // The repair scene's loader announces each car it builds with the error-level line "1".
        if (e.text == "1") continue;
        bool allowed = false;
        for (std::string_view fragment : kAllowedErrors)
            allowed = allowed || (!fragment.empty() && e.text.find(fragment) != std::string::npos);
        if (!allowed) out += e.text + "\n";
    }
    return out;
}

/// The executable's start: scene 0 shows the menu to a returning player, whose
/// Play goes through the loading screen to the garage. Whether it got there.
bool PlayIntoTheGarage(engine::World& world, engine::ScriptedInput& input) {
    world.Input().SetScreenSize({1280, 720});
    if (!world.LoadScene(0)) return false;
    world.Advance(0.4, kFrame);
    if (world.GetActiveScene().Name() != "Start") {
        std::cout << "scene 0 showed " << world.GetActiveScene().Name() << ", not the menu\n";
        return false;
    }
    engine::GameObject* play = world.Find("Canvas/Main Menu/Menu Panel/Play");
    auto* rect = play ? dynamic_cast<engine::RectTransform*>(&play->GetTransform()) : nullptr;
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    input.Click(0, glm::vec2((corners[0] + corners[2]) * 0.5f));
    for (double t = 0; t < 15.0 && world.GetActiveScene().Name() != "Garage"; t += kFrame) world.Frame(kFrame);
    world.Advance(0.5, kFrame);
    return world.GetActiveScene().Name() == "Garage";
}

/// Files the stores moved aside because they found them damaged.
std::string MovedAside(const std::filesystem::path& dir) {
    std::string out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) out += name + "\n";
    }
    return out;
}

TEST(MonkeySoak, TwoGameHoursOfRandomInputLogNoErrorAndTheSaveReloads) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::testing::HeadlessWorld hw({.realContent = true});
    const unsigned seed = Seed();
    SCOPED_TRACE("GARAGE_SOAK_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto anywhere = [&] {
        return glm::vec2(static_cast<float>(pick(1280)), static_cast<float>(pick(720)));
    };

    int coinsAtQuit = 0;
    std::string levelAtQuit;
    std::cout << "GARAGE_SOAK_SEED=" << seed << "\n";
    {
        engine::World& world = hw.GetWorld();
        // A fresh data folder of a returning player (the main road covers the tutorial).
        world.Prefs().SetInt("HasLaunchedBefore", 1);
        engine::ScriptedInput input(world.Input());
        engine::LogCapture log;
        ASSERT_TRUE(PlayIntoTheGarage(world, input));

        const engine::Key keys[] = {engine::Key::W,     engine::Key::A,      engine::Key::S,         engine::Key::D,
                                    engine::Key::E,     engine::Key::F,      engine::Key::Space,     engine::Key::Tab,
                                    engine::Key::Escape, engine::Key::Return, engine::Key::LeftShift, engine::Key::Alpha1,
                                    engine::Key::Alpha2, engine::Key::Alpha3, engine::Key::Alpha4,
                                    engine::Key::Alpha5, engine::Key::Alpha9, engine::Key::Alpha0, engine::Key::K,     engine::Key::L,         engine::Key::R,
                                    engine::Key::T,     engine::Key::UpArrow, engine::Key::LeftArrow};
        bool held[std::size(keys)] = {};
        bool dragging = false;
        int dragButton = 0;
        double day = 0;
        for (double t = 0; t < kSoakSeconds; t += kFrame) {
            switch (pick(10)) {
                case 0:
                case 1:
                case 2: {
                    const int k = pick(static_cast<int>(std::size(keys)));
                    if (held[k]) input.Release(keys[k]);
                    else input.Press(keys[k]);
                    held[k] = !held[k];
                    break;
                }
                case 3: input.MoveMouse(anywhere()); break;
                case 4:
                    if (dragging) break;
                    // Now and then right on a control that is on screen, else anywhere.
                    input.Click(pick(2), pick(3) == 0 ? OnSomeButton(world, pick) : anywhere());
                    // The click lands over the next two frames; nothing else moves the mouse meanwhile.
                    world.Frame(kFrame);
                    world.Frame(kFrame);
                    t += 2 * kFrame;
                    break;
                case 5:
                    if (dragging) {
                        input.ReleaseMouse(dragButton);
                        dragging = false;
                    } else {
                        dragButton = pick(2);
                        input.MoveMouse(anywhere());
                        input.PressMouse(dragButton);
                        dragging = true;
                    }
                    break;
                case 6:
                    if (dragging) input.MoveMouseBy({static_cast<float>(pick(81) - 40), static_cast<float>(pick(81) - 40)});
                    break;
                case 7: input.Scroll({0.f, static_cast<float>(pick(3) - 1)}); break;
                default: break;
            }
            world.Frame(kFrame);
            if (DayController* clock = DayController::Instance()) day = clock->totalElapsedSeconds;
        }
        for (std::size_t k = 0; k < std::size(keys); ++k)
            if (held[k]) input.Release(keys[k]);
        if (dragging) input.ReleaseMouse(dragButton);
        world.Advance(1.0, kFrame);
        EXPECT_GE(day, kSoakSeconds - 5.0) << "the day clock ran through the soak";
        EXPECT_EQ(Errors(log), "");
        coinsAtQuit = world.Prefs().GetInt("coins", -1);
        levelAtQuit = world.Prefs().GetString("levels", "");
    }

    // Whatever scene the monkey ended in, a new run goes through the menu to the garage and loads its save.
    engine::World& world = hw.Restart();
    engine::ScriptedInput input(world.Input());
    engine::LogCapture log;
    ASSERT_TRUE(PlayIntoTheGarage(world, input));
    world.Advance(0.5, kFrame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[LoadAll] Финиш.")) << "the world save of the first run loads";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "damaged")) << "no store was found damaged";
    EXPECT_EQ(MovedAside(hw.DataDir()), "") << "no store was moved aside";
    EXPECT_EQ(world.Prefs().GetInt("coins", -1), coinsAtQuit);
    EXPECT_EQ(world.Prefs().GetString("levels", ""), levelAtQuit) << "the level and experience read back the same";
    EXPECT_EQ(Errors(log), "");
}

}  // namespace
}  // namespace game
