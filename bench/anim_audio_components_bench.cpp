// Per-frame cost of the animation and audio component layers: a whole world
// frame with N animated objects, and with N positioned sound sources.
#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/message_registry.hpp"
#include "engine/core/world.hpp"

namespace {

constexpr const char* kDoor = R"({
  "defaultState": "Swing",
  "states": [ { "name": "Swing", "clip": "door_swing", "loop": true,
                "events": [ { "time": 0.5, "function": "OnCreak", "float": 0.5 } ] } ]
})";

constexpr const char* kDoorSwing = R"({
  "length": 1.0,
  "position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 0.1, 0] } ],
  "rotation": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 80, 0] }, { "time": 1, "value": [0, 0, 0] } ]
})";

struct Creak : engine::Component {
    float total = 0.0f;
    void OnCreak(float amount) { total += amount; }
};

// N doors, each an Animator posing its transform from a looping clip, with an
// event per second delivered to a receiver on the same object.
void BM_AnimatedObjectsFrame(benchmark::State& state) {
    static std::once_flag once;
    std::call_once(once, [] { engine::MessageRegistry::Register<Creak, float>("OnCreak", &Creak::OnCreak); });
    engine::World world;
    world.GetContent().AddText("animators/door.json", kDoor);
    world.GetContent().AddText("animations/door_swing.json", kDoorSwing);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = world.CreateObject("door");
        go->AddComponent<Creak>();
        go->AddComponent<engine::Animator>()->SetRuntimeAnimatorController("door");
    }
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatedObjectsFrame)->Arg(1)->Arg(64)->Arg(512);

// N looping spatial sources that follow their objects (the mixer is not pulled).
void BM_AudioSourcesFrame(benchmark::State& state) {
    engine::World world;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "idle";
    clip->sampleRate = 44100;
    clip->samples.assign(44100, 0.1f);
    engine::EnsureAudioSystem(world).AddClip(clip);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = world.CreateObject("car");
        go->GetTransform().SetPosition({static_cast<float>(i), 0.0f, 5.0f});
        auto* source = go->AddComponent<engine::AudioSource>();
        source->SetClip("idle");
        source->SetLoop(true);
        source->SetSpatialBlend(1.0f);
        source->Play();
    }
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AudioSourcesFrame)->Arg(1)->Arg(32)->Arg(128);

}  // namespace
