/*
 * Runs the walking player in a headless world on a flat floor, driven by scripted keys, mouse and
 * pointer events. One test compares the path walked by keys with the path walked by joystick; the
 * other reads the motor's yaw after mouse moves. Preferences stay in memory, so a stored
 * sensitivity does not outlast a test.
 */
#include "driving/player/first_person_player.hpp"

#include <gtest/gtest.h>

#include "driving/player/first_person_joystick.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "frame/settings/sensetive_settings.hpp"

namespace game {
namespace {

class FirstPersonPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* floor = world.CreateObject("Floor");
        // The box is 1 high, so centring it at -0.5 puts its top at y = 0.
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
        engine::GameObject* go = world.CreateObject("Player");
        go->GetTransform().SetPosition({0, 0.05f, 0});
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->SetRadius(0.35f);
        cc->SetHeight(1.8f);
        // Half of the 1.8 height: the capsule's bottom is then at the object's origin, which is
        // why Feet() can return the plain position.
        cc->SetCenter({0, 0.9f, 0});
        engine::GameObject* head = world.CreateObject("Head");
        // The head is made the first child before the player component is added, because Awake
        // takes the first child when no head is set.
        head->GetTransform().SetParent(&go->GetTransform(), false);
        head->GetTransform().SetLocalPosition({0, 1.6f, 0});
        player = go->AddComponent<FirstPersonPlayer>();
        joystick = world.CreateObject("Joystick")->AddComponent<FirstPersonJoystick>();
        // Lets him drop the 0.05 he was placed above the floor before anything is measured.
        world.Advance(0.3, 0.02);
    }
    glm::vec3 Feet() const { return player->GetTransform().Position(); }

    // Must stay declared first: world and keys are initialised from it.
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    engine::World& world = hw.GetWorld();
    engine::ScriptedInput keys{world.Input()};
    FirstPersonPlayer* player = nullptr;
    FirstPersonJoystick* joystick = nullptr;
};

TEST_F(FirstPersonPlayerTest, TheJoystickMovesHimAsTheKeysDo) {
    const glm::vec3 a = Feet();
    keys.Press(engine::Key::W);
    keys.Press(engine::Key::D);
    world.Advance(1.0, 0.02);
    keys.Release(engine::Key::W);
    keys.Release(engine::Key::D);
    world.Advance(0.1, 0.02);
    const glm::vec3 byKeys = Feet() - a;

    engine::PointerEventData press;
    press.pointerId = 0;
    press.position = {100, 100};
    joystick->OnPointerDown(press);
    // 80 * 0.7071 is about 56.6 pixels on each axis, a drag 80 long, which equals the default
    // radius.
    press.position = {100 + 80 * 0.70710678f, 100 + 80 * 0.70710678f};  // full deflection, forward right
    joystick->OnDrag(press);
    const glm::vec3 b = Feet();
    world.Advance(1.0, 0.02);
    joystick->Release();
    world.Advance(0.1, 0.02);
    const glm::vec3 byStick = Feet() - b;

    // Walking diagonally at 4 m/s for 1 s covers about 2.83 on each axis, so 2 leaves room for
    // speeding up.
    EXPECT_GT(byKeys.z, 2.0f);
    EXPECT_GT(byKeys.x, 2.0f);
    EXPECT_NEAR(byStick.x, byKeys.x, 0.1f);
    EXPECT_NEAR(byStick.z, byKeys.z, 0.1f);
    const glm::vec3 c = Feet();
    world.Advance(0.5, 0.02);
    EXPECT_LT(glm::length(Feet() - c), 0.01f) << "released: he stands";
}

TEST_F(FirstPersonPlayerTest, TheMouseTurnsHimByTheStoredSensitivityOnlyWhileTheCursorIsLocked) {
    keys.MoveMouseBy({100, 0});
    world.RunFrames(1, 0.02);
    EXPECT_EQ(player->Motor().Yaw(), 0.0f) << "a free cursor does not turn the view";

    world.Input().SetCursorLocked(true);
    keys.MoveMouseBy({100, 0});
    world.RunFrames(1, 0.02);
    EXPECT_NEAR(player->Motor().Yaw(), 100 * 15 * 0.01f, 1e-3f) << "the default sensitivity";

    world.Prefs().SetFloat(SensetiveSettings::kSensitivityKey, 30.0f);
    keys.MoveMouseBy({100, 0});
    world.RunFrames(1, 0.02);
    // 100 pixels at 30 * 0.01 add 30 degrees to the earlier 15. The new value counts at once
    // because the preference is read every frame.
    EXPECT_NEAR(player->Motor().Yaw(), 15.0f + 30.0f, 1e-3f);
}

}  // namespace
}  // namespace game
