/*
 * Holds a mesh either as a name still to be looked up or as a pointer, with _resolved telling
 * which one counts. The first read resolves the name and keeps the result, even a null one, so a
 * failed lookup is not repeated until the name is set again.
 */
#include "engine/render/mesh_filter.hpp"

#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::GetSharedMesh() const {
    if (!_resolved) {
        _resolved = true;
        _mesh = _name.empty() ? nullptr : RenderSystem::Of(GetWorld()).Assets().FindMesh(_name);
    }
    return _mesh;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _resolved = true;
    _instanced = false;
}

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
    auto shared = GetSharedMesh();
    // Nothing to copy, or the copy already exists.
    if (!shared || _instanced) return shared;
    _mesh = shared->Clone();
    _instanced = true;
    return _mesh;
}

std::string MeshFilter::MeshName() const {
    if (!_resolved) return _name;
    return RenderSystem::Of(GetWorld()).Assets().KeyOf(_mesh);
}

void MeshFilter::SetMeshName(std::string name) {
    _name = std::move(name);
    _mesh.reset();
    _resolved = false;
    _instanced = false;
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) {
    t.Property("mesh", &MeshFilter::MeshName, &MeshFilter::SetMeshName);
}

}  // namespace engine
