/*
 * Assembles a ground slab and a complete car from components, with no scene or template needed. A
 * test calls MakeGround and MakeCar on its own world and drives the returned controller.
 * FakeEngineParts is separate: MakeCar does not add it, so a test of the start guard attaches it
 * itself.
 */
#pragma once
// A drivable car built in code for tests and benchmarks: a 1,200 kg body on
// four wheels, front steering, rear drive, with engine, tank, inputs, aids and
// damage. Header only; nothing of the game links it in.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "cars/owned/engine_start_guard.hpp"
#include "driving/vehicle/torqa_axles.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_damage.hpp"
#include "driving/vehicle/torqa_engine.hpp"
#include "driving/vehicle/torqa_fuel_tank.hpp"
#include "driving/vehicle/torqa_inputs.hpp"
#include "driving/vehicle/torqa_stability.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/vehicle/wheel_collider.hpp"

namespace game::testing {

// The car model's parts as the guard reads them: one required engine part that is
// fitted, or broken; counts how often the guard asks.
class FakeEngineParts final : public engine::Component, public IEngineParts {
public:
    bool broken = false;
    // Mutable because the const HasEngineLayer counts its calls here; FindPart and
    // EngineLayerPartIds leave it alone.
    mutable int asked = 0;
    bool HasEngineLayer() const override {
        ++asked;
        return true;
    }
    std::optional<EnginePartState> FindPart(std::string_view id) const override {
        // Must be the same id that EngineLayerPartIds lists, or the listed part would not be
        // found.
        if (id != "engine_block") return std::nullopt;
        EnginePartState s;
        s.underEngineLayer = true;
        s.broken = broken;
        return s;
    }
    std::vector<std::string> EngineLayerPartIds() const override { return {"engine_block"}; }
    static void Describe(engine::TypeBuilder<FakeEngineParts>& t) { t.Field("broken", &FakeEngineParts::broken); }
};


inline engine::GameObject* MakeGround(engine::World& w, glm::quat tilt = glm::quat(1, 0, 0, 0), float size = 600.0f) {
    engine::GameObject* g = w.CreateObject("Ground");
    g->GetTransform().SetRotation(tilt);
    // Shifts the centre half the slab's thickness along its own tilted down axis, so the top face
    // passes through the world origin at any tilt. Tilted 30 degrees about X, the centre is at (0,
    // -0.433, -0.25) and the top face's middle is still at the origin.
    g->GetTransform().SetPosition(tilt * glm::vec3(0, -0.5f, 0));
    g->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
    return g;
}

inline Torqa_CarController* MakeCar(engine::World& w, glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0),
                                    const std::string& name = "Car") {
    engine::GameObject* root = w.CreateObject(name);
    root->GetTransform().SetPositionAndRotation(at, rotation);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetSize({1.8f, 0.6f, 4.2f});
    // With a height of 0.6 the body spans y 0.05 to 0.65, just above the wheel mounts at y = 0.
    box->SetCenter({0, 0.35f, 0});
    root->AddComponent<engine::Rigidbody>()->SetMass(1200.0f);
    root->AddComponent<Torqa_Inputs>();
    root->AddComponent<Torqa_Stability>();
    root->AddComponent<Torqa_Engine>();
    root->AddComponent<Torqa_FuelTank>();
    root->AddComponent<Torqa_Damage>();
    auto* axles = root->AddComponent<Torqa_Axles>();
    // Order matters: front left, front right, rear left, rear right. The loop names the first two
    // as front wheels, and the axles below pick wheels by index. The mounts give a track of 1.6
    // and a wheelbase of 2.6.
    const glm::vec3 mounts[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    Torqa_WheelCollider* wheels[4] = {};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* wheel = w.CreateObject(i < 2 ? "Front Wheel" : "Rear Wheel");
        // False keeps the local values, and the mount is then set relative to the root, so the
        // wheels fit a car at any position and rotation.
        wheel->GetTransform().SetParent(&root->GetTransform(), false);
        wheel->GetTransform().SetLocalPosition(mounts[i]);
        wheel->AddComponent<engine::WheelCollider>();
        wheels[i] = wheel->AddComponent<Torqa_WheelCollider>();
    }
    Torqa_Axle front;
    front.leftWheelCollider = wheels[0];
    front.rightWheelCollider = wheels[1];
    front.isSteer = true;
    Torqa_Axle rear;
    rear.leftWheelCollider = wheels[2];
    rear.rightWheelCollider = wheels[3];
    rear.isPower = true;
    rear.isHandbrake = true;
    axles->Axles = {front, rear};
    // Added last, so the body, the other components and the filled axles are already there when
    // the controller is attached.
    return root->AddComponent<Torqa_CarController>();
}

}  // namespace game::testing
