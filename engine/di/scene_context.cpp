/*
 * Takes one scene's container through install, initialize, tick and dispose, using the container
 * pointer and two flags to refuse calls that are repeated or out of order. Awake and Start call
 * the first two phases again, which does nothing if they have already run. Ticks pass only between
 * Initialize and Dispose.
 */
#include "engine/di/scene_context.hpp"

#include "engine/core/world.hpp"
#include "engine/di/di_system.hpp"

namespace engine {

void SceneContext::Install() {
    if (_container) return;
    World& world = GetWorld();
    DiSystem& system = DiSystem::Of(world);
    _scene = GetGameObject().GetScene();
    _container = std::make_unique<DiContainer>(world, _scene, &system.ProjectContainer());
    system.AddContext(*this);
    for (std::size_t i = 0; i < installers.size(); ++i) {
        if (Installer* installer = installers[i].Get()) installer->InstallBindings(*_container);
        else LogError("SceneContext '{}': installer {} is missing", Name(), i);
    }
    _container->CreateNonLazy();
    for (GameObject* root : _scene.GetRootGameObjects()) _container->InjectGameObject(*root);
}

void SceneContext::Initialize() {
    if (!_container || _initialized || _disposed) return;
    _initialized = true;
    _container->InitializeAll();
}

void SceneContext::Tick() {
    if (_container && _initialized && !_disposed) _container->TickAll();
}

void SceneContext::Dispose() {
    if (!_container || _disposed) return;
    _disposed = true;
    _container->DisposeAll();
}

void SceneContext::Awake() { Install(); }

void SceneContext::Start() {
    // A context made at run time has no scene load to initialize it.
    Initialize();
}

void SceneContext::OnDestroy() {
    Dispose();
    // The container is handed over, not destroyed here, because objects destroyed after this
    // context may still use what it bound.
    if (_container) DiSystem::Of(GetWorld()).Retire(std::move(_container));
}

}  // namespace engine
