// The player's drivable cars of the shipped garage: their shown wheels are the
// ones they stand and roll on.
#include <gtest/gtest.h>

#include <string>

#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "driving/player/first_person_player.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"

namespace game {
namespace {

class GarageCars : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        world.Input().SetScreenSize({1280, 720});
        engine::LogCapture log;
        ASSERT_TRUE(world.LoadScene("Garage"));
        // The walking player stands in front of the parked cars: out of their way.
        if (auto* player = world.FindObjectOfType<FirstPersonPlayer>()) player->GetGameObject().SetActive(false);
        world.Advance(2.0, 0.02);
        for (const auto& e : log.Entries()) ASSERT_NE(e.level, engine::LogLevel::Error) << e.text;
    }

    Torqa_CarController* Car(const std::string& name) {
        engine::GameObject* go = world.Find(name);
        return go ? go->GetComponent<Torqa_CarController>() : nullptr;
    }

    engine::testing::HeadlessWorld hw{{.realContent = true, .inMemoryPrefs = true}};
    engine::World& world = hw.GetWorld();
    engine::ScriptedInput keys{world.Input()};
};

TEST_F(GarageCars, EachOwnedCarRestsOnItsShownWheelsAndDrivesOff) {
    for (const char* name : {"BMW", "Volga", "Gazel"}) {
        SCOPED_TRACE(name);
        Torqa_CarController* car = Car(name);
        ASSERT_NE(car, nullptr);
        auto* selector = car->GetGameObject().GetComponent<CarSelector>();
        ASSERT_NE(selector, nullptr);
        int wheels = 0;
        for (DetailView* part : selector->Details()) {
            const std::string& id = part->GetDetailData().Detail;
            if (id.rfind("wheel_", 0) != 0) continue;
            ++wheels;
            // A cylinder one unit across: the tyre's radius is half its scale across the disc.
            const engine::Transform& t = part->GetTransform();
            const float lowest = t.Position().y - 0.5f * t.LossyScale().x;
            EXPECT_NEAR(lowest, 0.f, 0.02f) << id << " touches the road";
        }
        EXPECT_EQ(wheels, 4);

        const glm::vec3 start = car->GetTransform().Position();
        const glm::vec3 forward = car->GetTransform().Forward();
        car->canControl = true;
        car->StartEngine();
        keys.Press(engine::Key::W);
        world.Advance(3.0, 0.02);
        keys.Release(engine::Key::W);
        car->KillEngine();
        car->canControl = false;
        EXPECT_GT(glm::dot(car->GetTransform().Position() - start, forward), 5.f) << "metres forward in 3 s";
        EXPECT_GT(car->GetTransform().Up().y, 0.98f) << "on its wheels, not its body";
        world.Advance(2.0, 0.02);
    }
}

}  // namespace
}  // namespace game
