#pragma once
#include <memory>
#include <vector>

#include "engine/core/handle_codec.hpp"
#include "engine/di/di_container.hpp"
#include "engine/di/installer.hpp"

namespace engine {

/// Owns its scene's container. When the scene file has been built, before any of
/// its objects wakes, it runs its installers and injects the scene (README.md has
/// the whole order). One per scene.
class SceneContext final : public Component {
public:
    /// Run in this order.
    std::vector<Handle<Installer>> installers;

    /// Null until installed.
    DiContainer* Container() const { return _container.get(); }
    bool IsInstalled() const { return _container != nullptr; }
    bool IsInitialized() const { return _initialized; }
    bool IsDisposed() const { return _disposed; }
    Scene ContextScene() const { return _scene; }

    /// Installers, NonLazy bindings, then Inject on every IInjectable component of the
    /// scene (inactive ones too). Once; the scene loader runs it, or Awake for a context
    /// added at run time.
    void Install();
    /// IInitializable bindings, once (when the scene has loaded).
    void Initialize();
    void Tick();
    /// IDisposable bindings, newest first, once (when the scene unloads).
    void Dispose();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<SceneContext>& t) { t.Field("installers", &SceneContext::installers); }

private:
    std::unique_ptr<DiContainer> _container;
    Scene _scene;
    bool _initialized = false;
    bool _disposed = false;
};

}  // namespace engine
