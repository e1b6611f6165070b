#pragma once

namespace engine {

class World;
class GameObject;

/// A platform service that takes part in the frame (input, physics, UI, audio,
/// rendering, storage). Each hook runs at its place in the frame order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Before anything else in the frame (input latches its events here).
    virtual void BeginFrame(World&) {}
    /// After the FixedUpdate callbacks of one physics step: simulate, then deliver contacts.
    virtual void PhysicsStep(World&, float /*dt*/) {}
    /// Pointer and UI events, before Update.
    virtual void InputEvents(World&) {}
    /// After Update and the routines resumed after it, before LateUpdate (animators).
    virtual void AfterUpdate(World&) {}
    /// After LateUpdate.
    virtual void Render(World&) {}
    /// After deferred destroys and scene unloads.
    virtual void EndFrame(World&) {}
    /// When the world shuts down (after quit callbacks).
    virtual void Shutdown(World&) {}
};

}  // namespace engine
