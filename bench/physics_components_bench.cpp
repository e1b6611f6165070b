// What the component layer adds per fixed step on top of the server: syncing
// transforms, writing bodies back, delivering contacts; and a look-at ray
// through the static API.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {

using namespace engine;

class StayCounter : public Component {
public:
    void OnCollisionStay(const Collision& c) override { count += c.ContactCount(); }
    int count = 0;
};

GameObject* Box(World& w, glm::vec3 at, glm::vec3 size, bool body) {
    GameObject* go = w.CreateObject("Box");
    go->GetTransform().SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    if (body) go->AddComponent<Rigidbody>();
    return go;
}

// A floor with N crates resting on it, each listening to its contacts; one
// frame of one fixed step. Crates are kept awake so every step writes them back.
void BM_StepRestingCrates(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w;
    Box(w, {0, -0.5f, 0}, {200, 1, 200}, false);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < n; ++i) {
        GameObject* go = Box(w, {float(i % 20) * 2.0f - 20.0f, 0.5f, float(i / 20) * 2.0f - 20.0f}, {1, 1, 1}, true);
        go->AddComponent<StayCounter>();
        bodies.push_back(go->GetComponent<Rigidbody>());
    }
    w.RunFrames(60, 0.02);
    for (auto _ : state) {
        for (Rigidbody* rb : bodies) rb->WakeUp();
        w.Frame(0.02);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StepRestingCrates)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// N kinematic cars held on beds that game code moves by transform every step.
void BM_StepTransformsMovedByCode(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w;
    std::vector<Transform*> beds;
    for (int i = 0; i < n; ++i) {
        GameObject* bed = Box(w, {float(i) * 5.0f, 1, 0}, {3, 0.2f, 6}, true);
        bed->GetComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* car = Box(w, {float(i) * 5.0f, 1.6f, 0}, {1.8f, 1, 4}, true);
        car->GetComponent<Rigidbody>()->SetIsKinematic(true);
        car->GetTransform().SetParent(&bed->GetTransform());
        beds.push_back(&bed->GetTransform());
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        for (std::size_t i = 0; i < beds.size(); ++i) beds[i]->SetPosition({float(i) * 5.0f + x, 1, 0});
        w.Frame(0.02);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StepTransformsMovedByCode)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The crosshair ray: one Physics::Raycast into a garage of 2,000 static boxes.
void BM_LookAtRay(benchmark::State& state) {
    World w;
    for (int i = 0; i < 2000; ++i)
        Box(w, {float(i % 50) * 2.0f - 50.0f, float((i / 50) % 4), float(i / 200) * 3.0f + 2.0f}, {1, 1, 1}, false);
    RaycastHit hit;
    int hits = 0;
    float yaw = 0.0f;
    for (auto _ : state) {
        yaw += 0.01f;
        glm::vec3 dir(std::sin(yaw) * 0.5f, -0.05f, 1.0f);
        hits += Physics::Raycast(w, glm::vec3(0, 1.6f, 0), dir, hit, 5.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_LookAtRay)->Unit(benchmark::kNanosecond);

}  // namespace
