#pragma once
// A small forward renderer for the engine's render data: meshes with their
// materials (colour, main texture, emission, gloss; opaque then transparent
// back to front), one directional light plus up to four point and spot
// lights, ambient light, fog, a sky, line and trail renderers, particles as
// camera-facing quads, outline highlights, and a final full-screen pass with
// the camera's post-processing. Cameras keep the engine's left-handed
// convention (+Z forward): their own view and projection matrices are used,
// and front faces are clockwise.
//
// Needs the GL context current for its whole life.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "app/gl_objects.hpp"
#include "app/gl_target.hpp"
#include "app/image_file.hpp"
#include "app/mesh_cache.hpp"
#include "app/post_settings.hpp"
#include "app/texture_cache.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {
class Camera;
class Material;
class RenderTexture;
class World;
}  // namespace engine

namespace frontend {

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int meshInstances = 0;
    int culled = 0;
    int particles = 0;
};

class GlRenderer {
public:
    /// Null (logged) when a program does not build.
    static std::unique_ptr<GlRenderer> Create();
    ~GlRenderer();

    /// Draws the world into the frame target of `size` pixels: cameras with a target texture
    /// into theirs first, then every screen camera by depth, then the post-processing of the
    /// main camera. The frame target then holds the image (the interface draws over it).
    void RenderScreen(engine::World& world, glm::ivec2 size);
    /// One camera's view into `target`, read back into its pixels (icon capture).
    void RenderToTexture(engine::World& world, engine::Camera& camera, engine::RenderTexture& target);

    GlTarget& FrameTarget() { return _frame; }
    TextureCache& Textures() { return _textures; }
    /// The frame target's pixels, bottom row first.
    ImageData ReadFrame();
    const RenderStats& Stats() const { return _stats; }
    const PostSettings& LastPost() const { return _lastPost; }

private:
    GlRenderer() = default;
    struct View;
    struct Lights;
    struct DrawItem;

    bool Build();
    void RenderView(engine::World& world, engine::Camera& camera, const GlTarget& target, glm::ivec4 viewport);
    void DrawSky(engine::World& world, const View& view);
    void DrawMeshes(engine::World& world, const View& view, const Lights& lights);
    void DrawItems(engine::World& world, const View& view, std::vector<DrawItem>& items, bool transparent);
    void DrawLines(engine::World& world, const View& view);
    void DrawParticles(engine::World& world, const View& view);
    void DrawOutlines(engine::World& world, const View& view);
    void DrawPost(const PostSettings& post);
    void SetFog(const GlProgram& program, engine::World& world, const View& view) const;
    void ApplyMaterial(engine::World& world, const engine::Material* material);
    void StreamColorVertices(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices);

    GlProgram _mesh;
    GlProgram _color;
    GlProgram _outline;
    GlProgram _sky;
    GlProgram _post;
    GlVertexArray _empty;
    GlVertexArray _streamVao;
    GlBuffer _streamVertices;
    GlBuffer _streamIndices;
    GlTexture _particleTexture;
    MeshCache _meshes;
    TextureCache _textures;
    GlTarget _scene;
    GlTarget _frame;
    GlTarget _capture;
    RenderStats _stats;
    PostSettings _lastPost;
    std::vector<MeshInstance> _instanceScratch;
    long _frames = 0;
};

/// The world's render backend while the front end lives: renders through the renderer,
/// and answers with transparent images (logged once) once the renderer is gone.
class GlRenderBackend final : public engine::IRenderBackend {
public:
    explicit GlRenderBackend(std::weak_ptr<GlRenderer> renderer) : _renderer(std::move(renderer)) {}
    void Render(engine::World& world, engine::Camera& camera, engine::RenderTexture& target) override;

private:
    std::weak_ptr<GlRenderer> _renderer;
    bool _warned = false;
};

}  // namespace frontend
