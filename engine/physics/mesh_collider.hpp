#pragma once
// A collider from a triangle mesh: the vertices and indices given in code or
// scene data, else the named mesh (content/meshes/<name>.json, or the built-in
// "Cube", "Quad" and "Plane"), else the mesh named by a MeshFilter on the same
// object. Convex ones are the hull of the vertices and may move; a non-convex
// one is an exact triangle mesh and only stands still: on a Rigidbody it is
// used as its hull (with a warning).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/collider.hpp"

namespace engine {

class MeshCollider final : public Collider {
public:
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);
    const std::string& MeshName() const { return _mesh; }
    void SetMeshName(std::string name);
    /// A mesh of its own (indices three per triangle); replaces the named mesh.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

    static void Describe(TypeBuilder<MeshCollider>& t);

protected:
    std::optional<Shape> MakeShape(bool onMovingBody) const override;

private:
    /// The mesh to build from: own vertices, then the named or filter's mesh. False without one.
    bool ResolveMesh(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) const;

    bool _convex = false;
    std::string _mesh;
    std::vector<glm::vec3> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace engine
