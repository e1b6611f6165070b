#pragma once
// Small worlds for the physics component tests: boxes and balls made in code,
// one fixed step per frame, and a component that writes every contact
// callback it gets into a shared log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine::physics_test {

/// "<receiver> <Callback> <other>" lines, in call order.
inline std::vector<std::string>& ContactLog() {
    static ResettableStatic<std::vector<std::string>> log;
    return *log;
}

/// Writes what it hears; the other side is named by its collider's object.
class Recorder : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other.GetGameObject().Name()); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", other.GetGameObject().Name()); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other.GetGameObject().Name()); }
    void OnCollisionEnter(const Collision& c) override { AddCollision("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { AddCollision("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { AddCollision("CollisionExit", c); }

    bool logStays = false;
    Collision lastCollision;  // of any kind
    Collision lastEnter;

private:
    void Add(const char* what, const std::string& other) {
        if (!logStays && std::string_view(what).ends_with("Stay")) return;
        ContactLog().push_back(GetGameObject().Name() + " " + what + " " + other);
    }
    void AddCollision(const char* what, const Collision& c) {
        lastCollision = c;
        if (std::string_view(what) == "CollisionEnter") lastEnter = c;
        Add(what, c.collider ? c.collider->GetGameObject().Name() : std::string("(gone)"));
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsComponents();
        ComponentTypes::Register<Recorder>("PhysicsTestRecorder");  // so Instantiate copies it
        ContactLog().clear();
    }

    GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool body = false,
                    bool trigger = false) {
        GameObject* go = w.CreateObject(name);
        go->GetTransform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }
    GameObject* Ball(const std::string& name, glm::vec3 position, float radius, bool body = true) {
        GameObject* go = w.CreateObject(name);
        go->GetTransform().SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }
    GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    Recorder* Listen(GameObject* go) { return go->AddComponent<Recorder>(); }
    /// One frame of one fixed step each.
    void Steps(int count) { w.RunFrames(count, 0.02); }
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out = std::move(ContactLog());
        ContactLog().clear();
        return out;
    }

    LogCapture cap;
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
};

}  // namespace engine::physics_test
