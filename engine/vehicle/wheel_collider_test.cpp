/*
 * Runs a four-wheeled car in a headless world and checks load sharing, driving, braking, steering,
 * holding on a slope, a disabled wheel, a kinematic body and repeatability. Each run starts from a
 * new world, lays Ground, builds Car on it and steps the simulation in 0.02 s ticks. Inputs
 * written by Drive stay on the wheels, so one call covers all the ticks that follow until the next
 * call replaces it.
 */
#include "engine/vehicle/wheel_collider.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/vehicle/vehicle_system.hpp"

namespace engine {
namespace {

// Holds plain pointers to objects made by the world and frees nothing, so a TestCar must not be
// used after its HeadlessWorld has gone.
struct TestCar {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right
};

// The slab is 1 thick and its centre is moved half a unit down its own tilted up axis, so the top
// face passes through the origin at whatever tilt is given.
GameObject* Ground(World& w, glm::quat tilt = glm::quat(1, 0, 0, 0)) {
    GameObject* g = w.CreateObject("Ground");
    g->GetTransform().SetRotation(tilt);
    g->GetTransform().SetPosition(tilt * glm::vec3(0, -0.5f, 0));
    g->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    return g;
}

TestCar Car(World& w, glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    TestCar car;
    car.root = w.CreateObject("Car");
    car.root->GetTransform().SetPositionAndRotation(at, rotation);
    auto* box = car.root->AddComponent<BoxCollider>();
    box->SetSize({1.8f, 0.6f, 4.2f});
    box->SetCenter({0, 0.35f, 0});
    car.body = car.root->AddComponent<Rigidbody>();
    car.body->SetMass(1200.0f);
    // The mounts are symmetric about the root in x and z, which lets the settling test expect
    // equal loads. Their order fixes the indices in `wheels`: 0 and 1 are in front, 2 and 3
    // behind.
    const glm::vec3 mounts[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (glm::vec3 m : mounts) {
        GameObject* wheel = w.CreateObject("Wheel");
        wheel->GetTransform().SetParent(&car.root->GetTransform(), false);
        wheel->GetTransform().SetLocalPosition(m);
        car.wheels.push_back(wheel->AddComponent<WheelCollider>());
    }
    return car;
}

// Drives the rear pair, steers the front pair and brakes all four. Every input is written each
// time, so a later call leaves no torque or angle over from an earlier one.
void Drive(TestCar& car, float motor, float brake, float steer = 0.0f) {
    for (std::size_t i = 0; i < car.wheels.size(); ++i) {
        car.wheels[i]->motorTorque = i >= 2 ? motor : 0.0f;
        car.wheels[i]->brakeTorque = brake;
        car.wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
    }
}

// Signed: rolling backwards gives a negative value, and sideways sliding adds nothing.
float ForwardSpeed(const TestCar& car) {
    return glm::dot(car.body->Velocity(), car.root->GetTransform().Forward());
}

TEST(WheelCollider, ACarSettlesOnItsSuspensionAndStaysPut) {
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    Ground(w);
    TestCar car = Car(w, {0, 1.0f, 0});
    w.Advance(3.0, 0.02);
    for (WheelCollider* wheel : car.wheels) {
        EXPECT_TRUE(wheel->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        // 1200 * 9.81 / 4 is 2943 N per wheel.
        EXPECT_NEAR(hit.force, 1200.0f * 9.81f / 4.0f, 150.0f) << "each wheel carries a quarter";
    }
    // 2943 / 35000 is about 0.084, so the root should rest near y = 0.566.
    EXPECT_NEAR(car.root->GetTransform().Position().y, 0.65f - 2943.0f / 35000.0f, 0.03f);
    EXPECT_LT(glm::length(car.body->Velocity()), 0.05f);
}

TEST(WheelCollider, MotorTorqueDrivesTheCarForwardAndBrakesStopIt) {
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    Ground(w);
    TestCar car = Car(w, {0, 0.6f, 0});
    w.Advance(1.0, 0.02);
    Drive(car, 800.0f, 0.0f);
    w.Advance(5.0, 0.02);
    const float speed = ForwardSpeed(car);
    EXPECT_GT(speed, 12.0f) << "about 3.8 m/s² for five seconds, less the tyre's losses";
    EXPECT_LT(speed, 25.0f);
    EXPECT_NEAR(car.root->GetTransform().Position().x, 0.0f, 0.2f) << "straight ahead";
    Drive(car, 0.0f, 3000.0f);
    w.Advance(4.0, 0.02);
    // The absolute value also catches a car that the brakes have sent rolling backwards.
    EXPECT_LT(std::abs(ForwardSpeed(car)), 0.05f);
}

TEST(WheelCollider, SteeringTurnsTheCarTowardsTheSteeredSide) {
    for (float steer : {-20.0f, 20.0f}) {
        testing::HeadlessWorld hw;
        World& w = hw.GetWorld();
        Ground(w);
        TestCar car = Car(w, {0, 0.6f, 0});
        w.Advance(1.0, 0.02);
        Drive(car, 600.0f, 0.0f, steer);
        w.Advance(3.0, 0.02);
        const glm::vec3 p = car.root->GetTransform().Position();
        EXPECT_GT(p.z, 3.0f);
        // One check serves both signs: at 20 the car must end beyond x = 0.05, at -20 beyond x =
        // -0.05.
        EXPECT_GT(p.x * steer, 1.0f) << "positive steer goes right (+x), negative left";
    }
}

TEST(WheelCollider, ALockedBrakeHoldsACarOnAFifteenDegreeBedForTenSeconds) {
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    const glm::quat tilt = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    Ground(w, tilt);
    // Position and rotation take the same tilt as the ground, so the car starts square to the
    // slope, 0.6 above it.
    TestCar car = Car(w, tilt * glm::vec3(0, 0.6f, 0), tilt);
    Drive(car, 0.0f, 1e6f);
    w.Advance(1.0, 0.02);
    // Measured after one second, so that settling on the suspension does not count as creep.
    const glm::vec3 start = car.root->GetTransform().Position();
    w.Advance(10.0, 0.02);
    EXPECT_LT(glm::length(car.root->GetTransform().Position() - start), 0.01f);
}

TEST(WheelCollider, WithoutBrakesTheSameCarRollsDownTheBed) {
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    const glm::quat tilt = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    Ground(w, tilt);
    TestCar car = Car(w, tilt * glm::vec3(0, 0.6f, 0), tilt);
    w.Advance(3.0, 0.02);
    // Gravity along a 15 degree slope is about 2.5 m/s², or 7.6 m/s after three seconds without
    // losses; 3 leaves room for them.
    EXPECT_GT(glm::length(car.body->Velocity()), 3.0f);
}

TEST(WheelCollider, ADisabledWheelGivesNoForceAndTheOthersCarryTheCar) {
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    Ground(w);
    TestCar car = Car(w, {0, 0.6f, 0});
    car.wheels[0]->SetEnabled(false);
    w.Advance(2.0, 0.02);
    EXPECT_FALSE(car.wheels[0]->IsGrounded());
    WheelHit hit;
    ASSERT_TRUE(car.wheels[1]->GetGroundHit(hit));
    EXPECT_GT(hit.force, 1200.0f * 9.81f / 4.0f * 0.9f) << "three wheels share the mass";
}

TEST(WheelCollider, AFrozenBodyIsNotDriven) {
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    Ground(w);
    TestCar car = Car(w, {0, 0.6f, 0});
    // Set before the first tick; otherwise the body would already have fallen a little and the
    // exact position check below would fail.
    car.body->SetIsKinematic(true);
    Drive(car, 2000.0f, 0.0f);
    w.Advance(1.0, 0.02);
    EXPECT_EQ(car.root->GetTransform().Position(), glm::vec3(0, 0.6f, 0));
    EXPECT_FALSE(car.wheels[2]->IsGrounded());
}

TEST(WheelCollider, TwoIdenticalRunsEndBitIdentical) {
    auto run = [] {
        testing::HeadlessWorld hw;
        World& w = hw.GetWorld();
        Ground(w);
        TestCar car = Car(w, {0, 0.7f, 0});
        Drive(car, 900.0f, 0.0f, 12.0f);
        w.Advance(4.0, 0.02);
        Drive(car, 0.0f, 2500.0f, -8.0f);
        w.Advance(2.0, 0.02);
        const Transform& t = car.root->GetTransform();
        // Copies of the values leave the lambda, since the world and its transform are destroyed
        // on return.
        return std::pair(t.Position(), t.Rotation());
    };
    const auto a = run();
    const auto b = run();
    // Compares bytes, not floats: even 0.0 against -0.0 counts as a difference.
    EXPECT_EQ(std::memcmp(&a.first, &b.first, sizeof(a.first)), 0);
    EXPECT_EQ(std::memcmp(&a.second, &b.second, sizeof(a.second)), 0);
}

}  // namespace
}  // namespace engine
