// A monkey in the garage: random keys, clicks, drags and wheel turns through
// the engine's input for two game hours of the day clock (two real minutes of
// game time, run faster than real time), then a quit and a second run that
// must load what the first one saved. Nothing may log an error, and in the
// sanitizer build nothing may trip the sanitizers. GARAGE_SOAK_SEED picks
// another sequence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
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

/// Error lines, but for the repair scene loader's announcement of each car it builds ("1").
std::string Errors(const engine::LogCapture& log) {
    std::string out;
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Error && e.text != "1") out += e.text + "\n";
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
    const glm::vec2 screen{1280.f, 720.f};
    auto anywhere = [&] {
        return glm::vec2(static_cast<float>(pick(1280)), static_cast<float>(pick(720)));
    };

    int coinsAtQuit = 0;
    {
        engine::World& world = hw.GetWorld();
        world.Input().SetScreenSize(glm::ivec2(screen));
        world.Prefs().SetInt("HasLaunchedBefore", 1);
        engine::ScriptedInput input(world.Input());
        engine::LogCapture log;
        ASSERT_TRUE(world.LoadScene("Garage"));
        world.Advance(0.5, kFrame);

        const engine::Key keys[] = {engine::Key::W,     engine::Key::A,      engine::Key::S,         engine::Key::D,
                                    engine::Key::E,     engine::Key::F,      engine::Key::Space,     engine::Key::Tab,
                                    engine::Key::Escape, engine::Key::Return, engine::Key::LeftShift, engine::Key::Alpha1,
                                    engine::Key::Alpha2, engine::Key::K,     engine::Key::L,         engine::Key::R,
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
    }

    // Whatever scene the monkey ended in, a new run loads the garage from its save.
    engine::World& world = hw.Restart();
    world.Input().SetScreenSize(glm::ivec2(screen));
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadScene("Garage"));
    world.Advance(1.0, kFrame);
    EXPECT_EQ(world.GetActiveScene().Name(), "Garage");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[LoadAll] Финиш.")) << "the world save of the first run loads";
    EXPECT_EQ(world.Prefs().GetInt("coins", -1), coinsAtQuit);
    EXPECT_EQ(Errors(log), "");
}

}  // namespace
}  // namespace game
