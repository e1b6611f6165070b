/*
 * Sums the signed volumes of the tetrahedra that each triangle forms with the world origin. For a
 * closed mesh the parts outside it cancel, so the origin may lie anywhere. The GameObject overload
 * gathers vertices, indices and matrix, then hands them to the span overload.
 */
#include "frame/utilities/mesh_volume_calculator.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"

namespace game {

float MeshVolumeCalculator::SignedVolumeOfTriangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
    return glm::dot(p0, glm::cross(p1, p2)) / 6.f;
}

float MeshVolumeCalculator::GetMeshVolume(const engine::GameObject* gdo) {
    if (!gdo) {
        engine::LogError("MeshVolumeCalculator: the object is null");
        return 0.f;
    }
    const auto* filter = gdo->GetComponent<engine::MeshFilter>();
    const std::shared_ptr<engine::Mesh> mesh = filter ? filter->GetSharedMesh() : nullptr;
    if (!mesh) {
        engine::LogError("MeshVolumeCalculator: '{}' has no mesh filter or no mesh", gdo->Name());
        return 0.f;
    }
    const std::vector<std::uint32_t> triangles = mesh->Triangles();
    return GetMeshVolume(mesh->vertices, triangles, gdo->GetTransform().LocalToWorldMatrix());
}

float MeshVolumeCalculator::GetMeshVolume(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                                          const glm::mat4& localToWorld) {
    float sum = 0.f;
    bool reported = false;
    // The bound drops a trailing one or two indices that form no full triangle.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
            if (!reported) engine::LogError("MeshVolumeCalculator: triangle {} points outside the mesh", i / 3);
            reported = true;
            continue;
        }
        const auto world = [&](std::uint32_t index) { return glm::vec3(localToWorld * glm::vec4(vertices[index], 1.f)); };
        sum += SignedVolumeOfTriangle(world(indices[i]), world(indices[i + 1]), world(indices[i + 2]));
    }
    // Inward winding or a mirroring matrix turns the whole sum negative, hence the absolute value.
    // A skipped triangle leaves a gap, and the result is then no longer the enclosed volume.
    return std::fabs(sum);
}

}  // namespace game
