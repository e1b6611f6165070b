// The player's drivable cars of the shipped garage: their shown wheels are the
// ones they stand and roll on, and a wheel part off the car is a wheel off its axle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "driving/player/first_person_player.hpp"
#include "driving/vehicle/torqa_axles.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_wheel_detail_sync.hpp"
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

// Every owned car, parked or made at run time from its template, binds its four wheel
// parts to its own axles; taking one part off switches that wheel of this car only.
TEST_F(GarageCars, EachOwnedCarSwitchesItsOwnWheelWithItsWheelPart) {
    struct Binding {
        const char* part;
        int axle;
        bool left;
    };
    const Binding bindings[] = {{"wheel_fl", 0, true}, {"wheel_fr", 0, false}, {"wheel_rl", 1, true}, {"wheel_rr", 1, false}};
    std::vector<OwnedCarComponent*> cars = world.FindObjectsOfType<OwnedCarComponent>(true);
    ASSERT_EQ(cars.size(), 6u) << "three parked cars and three templates of cars made at run time";
    for (OwnedCarComponent* owned : cars) {
        // A template of a car made at run time never wakes: what counts is the copy made of it.
        engine::GameObject* go = &owned->GetGameObject();
        const bool copied = !go->ActiveInHierarchy();
        if (copied) go = world.Instantiate(*go, glm::vec3(0, 0.5f, 30), glm::quat(1, 0, 0, 0));
        ASSERT_NE(go, nullptr);
        SCOPED_TRACE(go->Name());
        EXPECT_EQ(owned->isGazel, owned->CarKey_OwnedCar == "gazel") << "the tow truck is the gazel";
        auto* sync = go->GetComponent<TorqaWheelDetailSync>();
        ASSERT_NE(sync, nullptr);
        ASSERT_EQ(sync->Lookup().size(), 4u);
        for (const Binding& b : bindings) {
            ASSERT_TRUE(sync->Lookup().count(b.part)) << b.part;
            const auto& bound = sync->Lookup().at(b.part);
            EXPECT_EQ(bound.axleIndex, b.axle) << b.part;
            EXPECT_EQ(bound.side == TorqaWheelDetailSync::Side::Left, b.left) << b.part;
        }
        EXPECT_EQ(sync->car.Get(), go->GetComponent<Torqa_CarController>());
        EXPECT_EQ(sync->carSelector.Get(), go->GetComponent<CarSelector>());
        if (copied) world.Destroy(go);
    }
    world.RunFrames(1);

    auto wheelOn = [](Torqa_CarController* car, int axle, bool left) {
        const Torqa_Axle& a = car->GetGameObject().GetComponent<Torqa_Axles>()->Axles[static_cast<std::size_t>(axle)];
        return (left ? a.leftWheelCollider : a.rightWheelCollider)->WheelCollider()->Enabled();
    };
    Torqa_CarController* bmw = Car("BMW");
    Torqa_CarController* volga = Car("Volga");
    ASSERT_TRUE(bmw && volga);
    CarSelector* model = bmw->GetGameObject().GetComponent<CarSelector>();
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.part);
        model->ToggleDetailById(b.part, false);
        for (const Binding& other : bindings) {
            EXPECT_EQ(wheelOn(bmw, other.axle, other.left), &other != &b) << other.part;
            EXPECT_TRUE(wheelOn(volga, other.axle, other.left)) << "the other car keeps its " << other.part;
        }
        model->ToggleDetailById(b.part, true);
        EXPECT_TRUE(wheelOn(bmw, b.axle, b.left));
    }
}

// The lift station hands a repair back by saving the scene's parts as the car's fitting
// and reloading the car: a wheel left off in the repair scene leaves its wheel off.
TEST_F(GarageCars, AFittingWithoutAWheelReloadedIntoTheCarSwitchesThatWheelOff) {
    Torqa_CarController* bmw = Car("BMW");
    ASSERT_NE(bmw, nullptr);
    auto* owned = bmw->GetGameObject().GetComponent<OwnedCarComponent>();
    auto* model = bmw->GetGameObject().GetComponent<CarSelector>();
    ASSERT_TRUE(owned && model && !owned->UniqueId.empty());
    const Torqa_Axle& rear = bmw->GetGameObject().GetComponent<Torqa_Axles>()->Axles[1];
    model->ToggleDetailById("wheel_rr", false);
    model->SaveDetails(owned->UniqueId);
    model->ToggleDetailById("wheel_rr", true);
    ASSERT_TRUE(rear.rightWheelCollider->WheelCollider()->Enabled());
    owned->LoadDetails();
    EXPECT_FALSE(model->FindDetail("wheel_rr")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rear.rightWheelCollider->WheelCollider()->Enabled());
    EXPECT_TRUE(rear.leftWheelCollider->WheelCollider()->Enabled());
}

}  // namespace
}  // namespace game
