#pragma once
// GPU copies of the engine's meshes, re-uploaded when a mesh's version changes.
// Every mesh's vertex array also reads per-instance model and normal matrices
// from one shared stream buffer, so one draw call places many copies.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/gl_objects.hpp"

namespace engine {
class Mesh;
}

namespace frontend {

/// What each drawn copy of a mesh carries.
struct MeshInstance {
    glm::mat4 model;
    /// Columns of the normal matrix (inverse transpose of the model's 3x3), padded.
    glm::vec4 normal0, normal1, normal2;
};

struct GpuMesh {
    struct SubMesh {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    GlVertexArray vao;
    GlBuffer vertices;
    GlBuffer indices;
    std::vector<SubMesh> subMeshes;
    std::weak_ptr<const engine::Mesh> source;
    std::uint64_t version = 0;
};

class MeshCache {
public:
    MeshCache();

    /// Null for a mesh with no triangles.
    const GpuMesh* Get(const std::shared_ptr<const engine::Mesh>& mesh);
    /// Fills the shared instance buffer; every GpuMesh's vertex array reads from it.
    void UploadInstances(const MeshInstance* instances, std::size_t count);
    /// Drops copies of meshes nobody holds any more.
    void Collect();

private:
    GlBuffer _instances;
    std::unordered_map<const engine::Mesh*, GpuMesh> _meshes;
};

MeshInstance MakeInstance(const glm::mat4& model);

}  // namespace frontend
