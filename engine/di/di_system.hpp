#pragma once
// The world's side of dependency injection: the project container (parent of
// every scene container, for objects of the persistent scene and code-made
// bindings that live for the run), the live scene contexts, and the frame hooks
// that initialize, tick and dispose them.
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world_system.hpp"
#include "engine/di/di_container.hpp"
#include "engine/event/event.hpp"

namespace engine {

class SceneContext;

class DiSystem final : public WorldSystem, public Lifetime {
public:
    explicit DiSystem(World& world);
    ~DiSystem() override;

    /// Adds the system on first use.
    static DiSystem& Of(World& world);

    DiContainer& ProjectContainer() { return *_project; }
    /// The context of a loaded scene; null when it has none.
    SceneContext* ContextOf(Scene scene) const;
    /// The container objects of that scene resolve from: its context's, else the project's.
    DiContainer& ContainerFor(Scene scene);
    DiContainer& ContainerFor(const GameObject& object);

    void AfterUpdate(World& world) override;
    void EndFrame(World& world) override;
    void Shutdown(World& world) override;

    // Scene hooks and SceneContext bookkeeping.
    void OnSceneBuilt(Scene scene);
    void OnSceneUnloading(Scene scene);
    void AddContext(SceneContext& context);
    /// Keeps a destroyed context's container (and its objects) alive to the end of the frame,
    /// so the OnDestroy of the scene's other objects may still use them.
    void Retire(std::unique_ptr<DiContainer> container);

private:
    void OnSceneLoaded(Scene scene);

    World& _world;  // the owner
    std::unique_ptr<DiContainer> _project;
    std::vector<Handle<SceneContext>> _contexts;
    std::vector<std::unique_ptr<DiContainer>> _retired;
};

}  // namespace engine
