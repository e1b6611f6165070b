#pragma once
// Drives every Animator and TransformAnimation of one world, once per frame,
// after Update and before LateUpdate: advance, deliver the events fired, then
// pose the object's local transform from the current state's clip. Also the
// world's cache of controllers (content/animators/<name>.json) and transform
// clips (content/animations/<name>.json).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/anim/animator_state.hpp"
#include "engine/anim/transform_animation.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world_system.hpp"

namespace engine {

class Animator;
class GameObject;
class Transform;
class TransformAnimation;
class World;

class AnimationSystem final : public WorldSystem {
public:
    /// `world` owns the system, so the reference never outlives it.
    explicit AnimationSystem(World& world) : _world(world) {}

    /// Loaded once per name; a missing or unreadable file is logged once and
    /// stays null for the run (or until AddController).
    std::shared_ptr<const AnimatorController> Controller(std::string_view name);
    /// Null, silently, when there is no such clip: a state may name a clip
    /// that has no transform motion.
    std::shared_ptr<const TransformClip> Clip(std::string_view name);
    /// In-code assets (tests, generated content); they replace a file of the same name.
    void AddController(std::string name, std::shared_ptr<const AnimatorController> controller);
    void AddClip(std::string name, std::shared_ptr<const TransformClip> clip);

    /// Called from the components' Awake; each is driven until destroyed.
    void Add(Animator& animator);
    void Add(TransformAnimation& animation);

    /// Calls the method named by the event on each component of `target`
    /// (MessageRegistry); nobody answering is a warning, once per name.
    void Deliver(GameObject& target, const AnimationEvent& event);
    /// The runtime's pose for this frame written to `transform` (every layer
    /// in order, cross-fades blended). Nothing for states without a clip.
    void ApplyPose(const AnimatorRuntime& runtime, Transform& transform);

    void AfterUpdate(World& world) override;

private:
    World& _world;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> _controllers;
    std::map<std::string, std::shared_ptr<const TransformClip>, std::less<>> _clips;
    std::vector<Handle<Animator>> _animators;
    std::vector<Handle<TransformAnimation>> _animations;
    std::set<std::string, std::less<>> _warnedNoReceiver;
};

/// The world's animation system, added the first time anyone asks.
AnimationSystem& EnsureAnimationSystem(World& world);

/// Writes the tracks the sample has to the local transform.
void ApplyTransformSample(const TransformSample& sample, Transform& transform);

}  // namespace engine
