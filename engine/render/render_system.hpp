#pragma once
// One world's render state: everything a front end draws, listed as it is
// enabled, plus the world's render settings, quality levels, shared assets,
// render requests and backend. Reached through RenderSystem::Of(world), which
// adds the system on first use.
#include <memory>

#include "engine/core/world_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/outline.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/quality_settings.hpp"
#include "engine/render/reflection_probe.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/render_list.hpp"
#include "engine/render/render_requests.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/volume.hpp"

namespace engine {

class RenderSystem final : public WorldSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    static RenderSystem& Of(World& world);

    // Enabled components of active objects. Cameras keep enabling order.
    RenderList<Camera> cameras{true};
    RenderList<Light> lights;
    /// Every kind (mesh, skinned, line, trail): see Renderer::Kind.
    RenderList<Renderer> renderers;
    RenderList<ParticleSystem> particleSystems;
    RenderList<Volume> volumes;
    RenderList<Outline> outlines;
    RenderList<ReflectionProbe> reflectionProbes;

    RenderSettings& Settings() { return _settings; }
    QualitySettings& Quality() { return _quality; }
    RenderAssets& Assets() { return _assets; }
    RenderRequests& Requests() { return _requests; }
    IRenderBackend& Backend() { return *_backend; }
    /// Null puts the headless backend back.
    void SetBackend(std::unique_ptr<IRenderBackend> backend);

    void Render(World& world) override;

private:
    RenderSettings _settings;
    QualitySettings _quality;
    RenderAssets _assets;
    RenderRequests _requests;
    std::unique_ptr<IRenderBackend> _backend;
};

}  // namespace engine
