/*
 * Makes the render components available to scene data by name and hooks scene loading, so that a
 * world which loads a scene gets its render system then. The registration needs no world to exist,
 * but it has to run before scene data naming these types is loaded.
 */
#include "engine/render/render_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/post_process_layer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/trail_renderer.hpp"

namespace engine {

void RegisterRenderComponents() {
    // The string is what scene data writes as a component's "type", so changing one stops existing
    // scenes from finding the class.
    ComponentTypes::Register<Camera>("Camera");
    ComponentTypes::Register<Light>("Light");
    ComponentTypes::Register<MeshFilter>("MeshFilter");
    ComponentTypes::Register<MeshRenderer>("MeshRenderer");
    ComponentTypes::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentTypes::Register<LineRenderer>("LineRenderer");
    ComponentTypes::Register<TrailRenderer>("TrailRenderer");
    ComponentTypes::Register<ParticleSystem>("ParticleSystem");
    ComponentTypes::Register<Outline>("Outline");
    ComponentTypes::Register<Volume>("Volume");
    ComponentTypes::Register<PostProcessLayer>("PostProcessLayer");
    ComponentTypes::Register<FlareLayer>("FlareLayer");
    ComponentTypes::Register<ReflectionProbe>("ReflectionProbe");
    // Carries a scene's fog, ambient light and skybox into the world's RenderSettings when it
    // wakes.
    ComponentTypes::Register<SceneRenderSettings>("SceneRenderSettings");
    // Made while a scene loads, outside any system hook, rather than lazily in the
    // middle of a frame phase that walks the world's systems.
    SceneLoader::AddObserver("render", {[](World& world, Scene) { RenderSystem::Of(world); }, {}});
}

}  // namespace engine
