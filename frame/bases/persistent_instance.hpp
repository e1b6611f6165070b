#pragma once
// Base of every persistent singleton component (one instance per run that
// survives scene loads). The instance belongs to one world: a later copy in that
// world destroys its own object, an instance of another world (tests keep
// several alive) or of a dead one does not count, and the newest world's first
// copy takes over.
//
//     class Jukebox final : public game::PersistentInstance<Jukebox> {
//         void Awake() override { if (!ClaimInstance()) return; ... }
//     };
//     if (Jukebox* j = Jukebox::Instance()) j->Play();
#include "engine/base/statics.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"

namespace game {

template <typename T>
class PersistentInstance : public engine::Component {
public:
    /// The instance of World::Current(); null when that world has none.
    static T* Instance() {
        engine::World* world = engine::World::Current();
        return world ? InstanceIn(*world) : nullptr;
    }
    /// The instance of `world`; null when it has none.
    static T* InstanceIn(const engine::World& world) {
        T* live = Slot().Get();
        return live && &live->GetWorld() == &world ? live : nullptr;
    }
    /// True when this object is the instance of its world.
    bool IsLiveInstance() const { return Slot().Get() == static_cast<const T*>(this); }

protected:
    /// Call first in Awake. True: this object is its world's instance and has moved
    /// into the persistent scene. False: its world already has a live one, so this
    /// copy has asked for its own object's destruction and Awake must stop. An
    /// instance whose destruction is pending is replaced, so its world is never left without one.
    bool ClaimInstance() {
        T* self = static_cast<T*>(this);
        T* live = InstanceIn(GetWorld());
        if (live && live != self && !live->IsDestroyPending() && !live->GetGameObject().IsDestroyPending()) {
            GetWorld().Destroy(&GetGameObject());
            return false;
        }
        Slot() = self;
        GetWorld().DontDestroyOnLoad(GetGameObject());
        return true;
    }
    /// Makes `found` (of its world) the instance without the Awake checks, for lookups.
    static void Adopt(T* found) { Slot() = found; }

private:
    static engine::Handle<T>& Slot() {
        static engine::ResettableStatic<engine::Handle<T>> slot;
        return *slot;
    }
};

}  // namespace game
