// Physics costs the game pays every frame: look-at and item rays against a
// garage full of colliders, and fixed steps of a floor covered in bodies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.hpp"

namespace {

using namespace engine;

// Small deterministic generator so every run measures the same scene.
struct Lcg {
    std::uint32_t state = 12345;
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and
        // below 1; a state of 0x80000000 gives 0.5.
        return float(state >> 8) / float(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct RayScene {
    PhysicsWorld world;
    std::vector<glm::vec3> origins, directions;

    RayScene() {
        Lcg rng;
        ColliderDesc floor;
        floor.shape = BoxShape{{60, 0.5f, 60}};
        floor.pose.position = {0, -0.5f, 0};
        // The floor is the first of the 2,000 colliders, which is why the loop below starts at 1.
        world.CreateCollider(floor);
        // 2,000 colliders: static clutter, shelves of parts and a few moving bodies.
        for (int i = 1; i < 2000; ++i) {
            ColliderDesc d;
            // Braces evaluate their elements left to right, so x, y and z take their random draws
            // in a fixed order.
            d.pose.position = {rng.Range(-50, 50), rng.Range(0.2f, 4.0f), rng.Range(-50, 50)};
            d.pose.rotation = glm::angleAxis(rng.Range(0, 6.28f), glm::vec3(0, 1, 0));
            // Remainders 2 and 3 both fall to the default, so about half the colliders are boxes
            // and a quarter each are spheres and capsules.
            switch (i % 4) {
                case 0: d.shape = SphereShape{rng.Range(0.1f, 0.5f)}; break;
                case 1: d.shape = CapsuleShape{rng.Range(0.1f, 0.3f), rng.Range(0.8f, 1.5f)}; break;
                default: d.shape = BoxShape{{rng.Range(0.1f, 1), rng.Range(0.1f, 1), rng.Range(0.1f, 1)}}; break;
            }
            // Multiples of 50 are also multiples of 10, so every trigger ends up on a kinematic
            // body.
            d.isTrigger = i % 50 == 0;
            if (i % 10 == 0) {
                BodyDesc b;
                b.type = BodyType::Kinematic;
                b.pose = d.pose;
                d.body = world.CreateBody(b);
                // The body now carries the placement; the collider's own pose is reset so the
                // offset is not applied a second time.
                d.pose = {};
            }
            world.CreateCollider(d);
        }
        for (int i = 0; i < 1000; ++i) {
            origins.push_back({rng.Range(-45, 45), 1.7f, rng.Range(-45, 45)});
            directions.push_back(glm::normalize(glm::vec3(rng.Range(-1, 1), rng.Range(-0.4f, 0.2f), rng.Range(-1, 1))));
        }
    }
};

void RunRays(benchmark::State& state, float maxDistance) {
    RayScene scene;
    int hits = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < scene.origins.size(); ++i) {
            auto hit = scene.world.Raycast(scene.origins[i], scene.directions[i], maxDistance);
            hits += hit.has_value();
            benchmark::DoNotOptimize(hit);
        }
    }
    // The rate flag multiplies the 1,000 rays by the iterations and divides by the time, and
    // kInvert turns that into seconds per ray: 500 us per iteration reads as 0.5 us.
    state.counters["per_ray"] = benchmark::Counter(double(scene.origins.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    // Shows how many rays struck something, since a change in the scene or ray length alters this
    // share and makes timings hard to compare.
    state.counters["hit_share"] = double(hits) / double(state.iterations() * scene.origins.size());
}

// 1,000 rays of 100 m through 2,000 colliders.
void BM_Physics_Raycast1000Long(benchmark::State& state) { RunRays(state, 100.0f); }
BENCHMARK(BM_Physics_Raycast1000Long)->Unit(benchmark::kMicrosecond);

// 1,000 look-at rays of 3 m, as the player's aim uses.
void BM_Physics_Raycast1000LookAt(benchmark::State& state) { RunRays(state, 3.0f); }
BENCHMARK(BM_Physics_Raycast1000LookAt)->Unit(benchmark::kMicrosecond);

// Builds the same scene on every call, without random numbers. The ids are appended to bodies when
// it is given; null means the caller does not need them.
std::unique_ptr<PhysicsWorld> DropScene(std::vector<BodyId>* bodies) {
    auto world = std::make_unique<PhysicsWorld>();
    ColliderDesc floor;
    floor.shape = BoxShape{{30, 0.5f, 30}};
    floor.pose.position = {0, -0.5f, 0};
    world->CreateCollider(floor);
    for (int i = 0; i < 200; ++i) {
        BodyDesc b;
        // Two layers of 10 by 10 bodies, 2 m apart, with every other row raised by 0.3. For i =
        // 115, x = -9 + 10 = 1, y = 0.5 + 1.05 + 0.3 = 1.85 and z = -9 + 2 = -7.
        b.pose.position = {-9.0f + 2.0f * float(i % 10), 0.5f + 1.05f * float(i / 100) + 0.3f * float((i / 10) % 2),
                           -9.0f + 2.0f * float((i / 10) % 10)};
        BodyId id = world->CreateBody(b);
        ColliderDesc c;
        // The collider refers to its body by id, so the body has to be created first.
        c.body = id;
        if (i % 3 == 0) c.shape = SphereShape{0.45f};
        else c.shape = BoxShape{glm::vec3(0.45f)};
        world->CreateCollider(c);
        if (bodies) bodies->push_back(id);
    }
    return world;
}

// 200 bodies dropping onto a floor, bumping and settling; the scene is rebuilt
// every 100 steps (2 s, before anything may sleep).
void BM_Physics_Step200Dropping(benchmark::State& state) {
    std::unique_ptr<PhysicsWorld> world = DropScene(nullptr);
    int steps = 0;
    for (auto _ : state) {
        // The counter rises before the test, so the first scene gets 99 steps and each later one
        // 100. Building the new scene and destroying the old one both happen while the timer is
        // paused.
        if (++steps % 100 == 0) {
            state.PauseTiming();
            world = DropScene(nullptr);
            state.ResumeTiming();
        }
        world->Step(0.02f);
        benchmark::DoNotOptimize(world->Events().size());
    }
}
BENCHMARK(BM_Physics_Step200Dropping)->Unit(benchmark::kMicrosecond);

// 200 bodies resting on the floor, kept awake so the solver does full work.
void BM_Physics_Step200RestingAwake(benchmark::State& state) {
    std::vector<BodyId> bodies;
    std::unique_ptr<PhysicsWorld> world = DropScene(&bodies);
    // 150 steps of 0.02 s let the bodies fall and settle for 3 s before timing starts.
    for (int i = 0; i < 150; ++i) world->Step(0.02f);
    for (auto _ : state) {
        for (BodyId b : bodies) world->WakeUp(b);
        world->Step(0.02f);
        benchmark::DoNotOptimize(world->Events().size());
    }
    // Read once after the loop, so it describes the state after the last step and is not an
    // average.
    state.counters["contact_events"] = double(world->Events().size());
}
BENCHMARK(BM_Physics_Step200RestingAwake)->Unit(benchmark::kMicrosecond);

}  // namespace
