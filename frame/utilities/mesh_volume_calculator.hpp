#pragma once
#include <cstdint>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

/// Volume enclosed by a closed triangle mesh.
class MeshVolumeCalculator {
public:
    /// Signed volume of the tetrahedron of the origin and the three points.
    static float SignedVolumeOfTriangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2);
    /// |sum of the triangles' signed volumes| with the corners taken to world space
    /// by `localToWorld`; index triples that point outside `vertices` are logged and skipped.
    /// The volume in cubic world units inside the object's shared mesh (assumed
    /// closed); 0 (logged) without an object, a mesh filter or a mesh.
    static float GetMeshVolume(const engine::GameObject* gdo);
    static float GetMeshVolume(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                               const glm::mat4& localToWorld);
};

}  // namespace game
