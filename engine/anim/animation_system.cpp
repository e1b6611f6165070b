/*
 * Advances a world's animators and transform animations and loads the controllers and clips they
 * name. Components register through Add, which stores handles rather than pointers, so one
 * destroyed in mid-frame is noticed at the next Get(). AfterUpdate drops dead handles, then takes
 * each animator through advance, event delivery and posing before it turns to the transform
 * animations. Both caches also remember failed loads as null, and loading a controller can fill
 * the clip cache as well.
 */
#include "engine/anim/animation_system.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <any>
#include <optional>
#include <variant>

#include "engine/anim/animator.hpp"
#include "engine/anim/transform_animation_component.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/message_registry.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

// The any holds the alternative's own type (a float stays a float), and an event without an
// argument becomes an empty any.
std::any ToAny(const AnimationEventArgument& argument) {
    return std::visit(
        [](const auto& v) -> std::any {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                return {};
            } else {
                return v;
            }
        },
        argument);
}

// Drops the handles that report IsNone(), so the lists do not grow with components long gone.
template <typename T>
void Prune(std::vector<Handle<T>>& list) {
    std::erase_if(list, [](const Handle<T>& h) { return h.IsNone(); });
}

}  // namespace

AnimationSystem& EnsureAnimationSystem(World& world) {
    if (auto* system = world.GetSystem<AnimationSystem>()) return *system;
    return world.AddSystem(std::make_unique<AnimationSystem>(world));
}

void ApplyTransformSample(const TransformSample& sample, Transform& transform) {
    if (sample.position) transform.SetLocalPosition(*sample.position);
    if (sample.rotation) transform.SetLocalRotation(*sample.rotation);
    if (sample.scale) transform.SetLocalScale(*sample.scale);
}

std::shared_ptr<const AnimatorController> AnimationSystem::Controller(std::string_view name) {
    // A hit may be null: that is a remembered failure, and it is returned without reading the file
    // or logging again.
    if (auto it = _controllers.find(name); it != _controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    const std::string path = "animators/" + std::string(name) + ".json";
    if (auto text = _world.GetContent().ReadText(path)) {
        // States without a "length" take their transform clip's.
        controller = AnimatorController::LoadFromJson(*text, name, [this](std::string_view clip) -> std::optional<float> {
            // Goes through the clip cache, so clips measured here are already loaded when
            // ApplyPose asks for them.
            if (auto c = Clip(clip)) return c->Length();
            return std::nullopt;
        });
        if (!controller) LogError("Animator controller '{}' ({}) is not a JSON object", name, path);
    } else {
        LogError("Animator controller '{}' was not found ({})", name, path);
    }
    // Stored even when null; without that, each later request would read the file and log the
    // error again.
    _controllers.emplace(std::string(name), controller);
    return controller;
}

std::shared_ptr<const TransformClip> AnimationSystem::Clip(std::string_view name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    std::shared_ptr<const TransformClip> clip;
    const std::string path = "animations/" + std::string(name) + ".json";
    if (auto text = _world.GetContent().ReadText(path)) {
        clip = TransformClip::LoadFromJson(*text, name);
        if (!clip) LogError("Animation clip '{}' ({}) is not a JSON object", name, path);
    }
    // A missing clip is cached as null too, so ApplyPose, which asks every frame, does not go back
    // to the content for it.
    _clips.emplace(std::string(name), clip);
    return clip;
}

void AnimationSystem::AddController(std::string name, std::shared_ptr<const AnimatorController> controller) {
    // Overwrites a cached entry, a null one included. An Animator that has already resolved this
    // name keeps what it has until its controller is set again.
    _controllers[std::move(name)] = std::move(controller);
}

void AnimationSystem::AddClip(std::string name, std::shared_ptr<const TransformClip> clip) {
    _clips[std::move(name)] = std::move(clip);
}

void AnimationSystem::Add(Animator& animator) {
    Handle<Animator> h(&animator);
    // One handle per animator: a second entry would advance it twice in a frame.
    if (std::find(_animators.begin(), _animators.end(), h) == _animators.end()) _animators.push_back(h);
}

void AnimationSystem::Add(TransformAnimation& animation) {
    Handle<TransformAnimation> h(&animation);
    if (std::find(_animations.begin(), _animations.end(), h) == _animations.end()) _animations.push_back(h);
}

void AnimationSystem::Deliver(GameObject& target, const AnimationEvent& event) {
    const std::any argument = ToAny(event.argument);
    // Handles: a receiver may add or destroy components while we go.
    std::vector<Handle<Component>> receivers;
    receivers.reserve(target.Components().size());
    for (const auto& c : target.Components()) {
        if (c->IsBehaviour() && !c->IsDestroyPending()) receivers.emplace_back(c.get());
    }
    bool received = false;
    for (const Handle<Component>& h : receivers) {
        // Deliver stands left of the || so that it runs for every receiver; with the operands
        // swapped, the first success would stop the rest from being called.
        if (Component* c = h.Get()) received = MessageRegistry::Deliver(*c, event.functionName, argument) || received;
    }
    // insert().second is true only the first time a name is added. The key is the function name
    // alone, so a second object lacking the same method adds no warning.
    if (!received && _warnedNoReceiver.insert(event.functionName).second) {
        LogWarning("AnimationEvent '{}' has no receiver (object '{}', state '{}')", event.functionName, target.Name(),
                   event.stateName);
    }
}

void AnimationSystem::ApplyPose(const AnimatorRuntime& runtime, Transform& transform) {
    // Layers are written one after another, so a later layer overrides the tracks its clip has and
    // leaves the others as the earlier layers set them.
    for (int layer = 0; layer < runtime.LayerCount(); ++layer) {
        const AnimatorState* state = runtime.CurrentState(layer);
        if (!state || state->clip.empty()) continue;
        const auto clip = Clip(state->clip);
        if (!clip) continue;
        TransformSample sample = clip->Sample(runtime.CurrentClipTime(layer));
        // Mid cross-fade: mix the tracks both clips have; the rest come from the current one.
        if (const auto fade = runtime.Fade(layer); fade && fade->from && !fade->from->clip.empty()) {
            if (const auto fromClip = Clip(fade->from->clip)) {
                const TransformSample from = fromClip->Sample(fade->fromClipTime);
                // Weight 0 is the old clip and 1 the current one: from x = 0 to x = 4 at weight
                // 0.25 gives x = 1.
                const float w = fade->weight;
                if (sample.position && from.position) sample.position = glm::mix(*from.position, *sample.position, w);
                if (sample.rotation && from.rotation) sample.rotation = glm::slerp(*from.rotation, *sample.rotation, w);
                if (sample.scale && from.scale) sample.scale = glm::mix(*from.scale, *sample.scale, w);
            }
        }
        ApplyTransformSample(sample, transform);
    }
}

void AnimationSystem::AfterUpdate(World& world) {
    const TimeState& time = world.Time();
    Prune(_animators);
    Prune(_animations);

    // Copies: events may create or destroy animators; new ones start next frame.
    const std::vector<Handle<Animator>> animators = _animators;
    for (const Handle<Animator>& h : animators) {
        Animator* animator = h.Get();
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        AnimatorRuntime* runtime = animator->Runtime();
        if (!runtime) continue;
        const bool unscaled = animator->UpdateMode() == AnimatorUpdateMode::UnscaledTime;
        // A time scale of 0 holds game-time animators entirely: no time, no transitions, no events.
        if (unscaled || time.timeScale != 0.0f) runtime->Update(unscaled ? time.unscaledDeltaTime : time.deltaTime);
        // Moved into a local list first: a receiver may replace the runtime while the loop is
        // still running.
        std::vector<AnimationEvent> events = runtime->TakeEvents();
        for (const AnimationEvent& event : events) {
            // Looked up again for each event, because the receiver of the previous one may have
            // destroyed the animator.
            Animator* target = h.Get();
            if (!target) break;
            Deliver(target->GetGameObject(), event);
        }
        // A receiver may have switched the state, swapped the controller or destroyed the animator.
        if (Animator* posed = h.Get()) {
            if (AnimatorRuntime* now = posed->Runtime()) ApplyPose(*now, posed->GetTransform());
        }
    }

    const std::vector<Handle<TransformAnimation>> animations = _animations;
    for (const Handle<TransformAnimation>& h : animations) {
        TransformAnimation* animation = h.Get();
        if (!animation || !animation->IsActiveAndEnabled()) continue;
        // Transform animations run on game time here, whatever clock the animators use, and after
        // all animators have been posed.
        animation->Advance(time.deltaTime);
    }
}

}  // namespace engine
