// Animator cost per object per frame, and transform clip sampling.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

#include "engine/anim/animator_state.hpp"
#include "engine/anim/transform_animation.hpp"

namespace {

// Shared by the frame and load benchmarks. It mixes looping and one-shot states, numeric and "end"
// event times, an "Any State" transition, an exit time and a transition with two conditions. The
// frame benchmark sets Speed, Hold and Hit, but not Tool.
constexpr const char* kHands = R"({
  "parameters": [ { "name": "Speed", "type": "Float" }, { "name": "Hold", "type": "Bool" },
                  { "name": "Hit", "type": "Trigger" }, { "name": "Tool", "type": "Int" } ],
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "clip": "hands_idle", "length": 1.0, "loop": true,
      "events": [ { "time": 0.5, "function": "OnBreath" } ] },
    { "name": "Holding", "clip": "hands_hold", "length": 1.0, "loop": true },
    { "name": "Hit", "clip": "hands_hit", "length": 0.4,
      "events": [ { "time": 0.1, "function": "OnImpact" }, { "time": "end", "function": "OnHitDone" } ] },
    { "name": "Wrench", "clip": "hands_wrench", "length": 0.8, "loop": true }
  ],
  "transitions": [
    { "from": "Any State", "to": "Hit", "conditions": [ { "parameter": "Hit" } ] },
    { "from": "Idle", "to": "Holding", "conditions": [ { "parameter": "Hold" } ] },
    { "from": "Holding", "to": "Idle", "conditions": [ { "parameter": "Hold", "mode": "IfNot" } ] },
    { "from": "Idle", "to": "Wrench", "conditions": [ { "parameter": "Tool", "mode": "Equals", "threshold": 2 },
                                                      { "parameter": "Speed", "mode": "Greater", "threshold": 0.5 } ] },
    { "from": "Hit", "to": "Idle", "exitTime": 1.0 }
  ]
})";

// Each object sets a few parameters, updates and drains its events: what an
// Animator component does once a frame.
void BM_AnimatorFrame(benchmark::State& state) {
    auto controller = engine::AnimatorController::LoadFromJson(kHands, "bench.controller");
    std::vector<engine::AnimatorRuntime> animators;
    const auto count = static_cast<int>(state.range(0));
    // The animators share one controller, so loading stays outside the timed loop.
    for (int i = 0; i < count; ++i) animators.emplace_back(controller);
    // Speed is set through a hash computed once, while Hold and Hit are set by name, so both kinds
    // of call are in the measured cost.
    const int speed = engine::AnimatorRuntime::StringToHash("Speed");
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            auto& a = animators[static_cast<std::size_t>(i)];
            a.SetFloat(speed, 1.0f, 0.2f, 1.0f / 60.0f);
            // Hold flips every 90 frames, 1.5 s at 60 Hz: true while frame + i is 0 to 89, false
            // from 90 to 179. Adding i staggers the objects, so they don't all switch on the same
            // frame.
            a.SetBool("Hold", ((frame + i) / 90) % 2 == 0);
            // Fires once per 120 frames for each object; on frame 0 with 256 objects, those are 0,
            // 120 and 240.
            if ((frame + i) % 120 == 0) a.SetTrigger("Hit");
            a.Update(1.0f / 60.0f);
            benchmark::DoNotOptimize(a.TakeEvents());
        }
        ++frame;
    }
    // Counts one item per animator update, so the rates for 1 and 256 objects compare directly.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorFrame)->Arg(1)->Arg(256);

// Samples a clip at steadily advancing times, for two key counts. Keys are 0.1 apart, so 4 keys
// end at 0.3 and 64 keys at 6.3.
void BM_TransformClipSample(benchmark::State& state) {
    engine::TransformClip clip;
    const auto keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        clip.AddPositionKey(t, {0.0f, t, 0.0f});
        clip.AddRotationKey(t, glm::angleAxis(t, glm::vec3(0, 1, 0)));
    }
    // The sample time is never reset and soon passes the last key, so the clip has to wrap.
    clip.SetWrap(engine::ClipWrap::Loop);
    float time = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clip.Sample(time));
        time += 0.013f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransformClipSample)->Arg(4)->Arg(64);

void BM_ControllerLoad(benchmark::State& state) {
    // The returned temporary is destroyed inside the loop, so its release is timed along with the
    // parsing.
    for (auto _ : state) benchmark::DoNotOptimize(engine::AnimatorController::LoadFromJson(kHands, "bench.controller"));
}
BENCHMARK(BM_ControllerLoad);

}  // namespace
