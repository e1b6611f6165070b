/*
 * Computes world-space boxes for plain and skinned renderers by transforming the mesh's own box.
 * The plain one takes its mesh from the MeshFilter on the same object, the skinned one looks it up
 * by name on each call.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

namespace engine {

BoundingBox MeshRenderer::Bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    auto m = filter ? filter->GetSharedMesh() : nullptr;
    if (!m) return Renderer::Bounds();
    return m->Bounds().Transformed(GetTransform().LocalToWorldMatrix());
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::GetSharedMesh() const {
    return mesh.empty() ? nullptr : RenderSystem::Of(GetWorld()).Assets().FindMesh(mesh);
}

BoundingBox SkinnedMeshRenderer::Bounds() const {
    auto m = GetSharedMesh();
    const Transform* root = rootBone.Get();
    // The root bone, when set, places the box instead of the object's own transform; without a
    // mesh the box shrinks to that transform's position.
    const Transform& t = root ? *root : GetTransform();
    if (!m) return {t.Position(), glm::vec3(0.f)};
    return m->Bounds().Transformed(t.LocalToWorldMatrix());
}

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Base<Renderer>();
    t.Field("mesh", &SkinnedMeshRenderer::mesh);
    t.Field("bones", &SkinnedMeshRenderer::bones);
    t.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    t.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}

}  // namespace engine
