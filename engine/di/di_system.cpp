/*
 * Connects the containers to the world's scene and frame events. A built scene has its first
 * context installed, a loaded one is initialized, and an unloading one is disposed. The project
 * container goes before the scene contexts both when initializing and when ticking. Contexts are
 * held by handle, so destroyed ones read as null and are skipped. Retired containers are destroyed
 * at the end of the frame or at shutdown.
 */
#include "engine/di/di_system.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/di/scene_context.hpp"

namespace engine {

DiSystem::DiSystem(World& world) : _world(world), _project(std::make_unique<DiContainer>(world, Scene(), nullptr)) {
    world.sceneLoaded.Add([this](Scene scene, LoadSceneMode) { OnSceneLoaded(scene); }, LifeToken());
}

DiSystem::~DiSystem() = default;

DiSystem& DiSystem::Of(World& world) {
    if (auto* s = world.GetSystem<DiSystem>()) return *s;
    return world.AddSystem(std::make_unique<DiSystem>(world));
}

SceneContext* DiSystem::ContextOf(Scene scene) const {
    for (const auto& h : _contexts)
        if (SceneContext* c = h.Get(); c && c->ContextScene() == scene) return c;
    return nullptr;
}

// A context without a container yet also falls back to the project container.
DiContainer& DiSystem::ContainerFor(Scene scene) {
    SceneContext* c = ContextOf(scene);
    return c && c->Container() ? *c->Container() : *_project;
}

DiContainer& DiSystem::ContainerFor(const GameObject& object) { return ContainerFor(object.GetScene()); }

void DiSystem::OnSceneBuilt(Scene scene) {
    std::vector<SceneContext*> found;
    for (GameObject* root : scene.GetRootGameObjects())
        for (SceneContext* c : root->GetComponentsInChildren<SceneContext>(true)) found.push_back(c);
    if (found.empty()) return;
    if (found.size() > 1)
        LogError("Scene '{}' has {} scene contexts; only the first ('{}') is used", scene.Name(), found.size(),
                 found[0]->Name());
    found[0]->Install();
}

void DiSystem::OnSceneLoaded(Scene scene) {
    // Runs on each scene load, but a binding initializes only once, so later loads reach just the
    // project bindings added since.
    _project->InitializeAll();
    if (SceneContext* c = ContextOf(scene)) c->Initialize();
}

void DiSystem::OnSceneUnloading(Scene scene) {
    if (SceneContext* c = ContextOf(scene)) c->Dispose();
}

void DiSystem::AddContext(SceneContext& context) {
    // Drops handles of destroyed contexts here, so the list does not grow with each scene loaded
    // and unloaded.
    _contexts.erase(std::remove_if(_contexts.begin(), _contexts.end(), [](const auto& h) { return h.IsNone(); }),
                    _contexts.end());
    _contexts.emplace_back(&context);
}

void DiSystem::Retire(std::unique_ptr<DiContainer> container) { _retired.push_back(std::move(container)); }

void DiSystem::AfterUpdate(World&) {
    _project->TickAll();
    auto contexts = _contexts;  // a Tick may load or destroy scenes
    for (const auto& h : contexts)
        if (SceneContext* c = h.Get()) c->Tick();
}

void DiSystem::EndFrame(World&) {
    // Newest first, like a container's own objects.
    while (!_retired.empty()) _retired.pop_back();
}

void DiSystem::Shutdown(World&) {
    _project->DisposeAll();
    while (!_retired.empty()) _retired.pop_back();
}

}  // namespace engine
