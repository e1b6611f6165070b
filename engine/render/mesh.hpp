#pragma once
// Triangle meshes on the CPU: the built-in primitives and meshes from content
// (content/meshes/<name>.json). Winding: a front face is clockwise seen from
// the front, so cross(b - a, c - a) points out of the surface (left-handed).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/json.hpp"
#include "engine/render/bounding_box.hpp"

namespace engine {

/// Sizes: cube 1, sphere diameter 1, cylinder and capsule 2 high and 1 across,
/// plane 10 x 10 facing +Y, quad 1 x 1 facing -Z (towards a camera looking along +Z).
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;

    /// Index lists, one per material slot.
    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
    /// Every sub-mesh's indices, in order.
    std::vector<std::uint32_t> Triangles() const;
    /// Indices outside the vertex list are refused (logged).
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    void SetSubMeshCount(int count);

    const BoundingBox& Bounds() const { return _bounds; }
    void RecalculateBounds();
    void RecalculateNormals();
    /// Bumped on every change through the setters or Recalculate*.
    std::uint64_t Version() const { return _version; }
    void MarkChanged() { ++_version; }

    /// A copy of its own, named name + " Instance".
    std::shared_ptr<Mesh> Clone() const;

    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    /// "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad" (any case).
    static std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);
    /// {"vertices": [x, y, z, ...], "normals": [...], "uv": [u, v, ...], "colors": [r, g, b, a, ...],
    ///  "triangles": [i, ...] or "subMeshes": [[i, ...], ...]}. Null (logged) when malformed.
    static std::shared_ptr<Mesh> FromJson(const Json& json, std::string name);

private:
    friend class RenderAssets;
    std::vector<std::vector<std::uint32_t>> _subMeshes{1};
    BoundingBox _bounds;
    std::uint64_t _version = 0;
    std::string _assetKey;  // how filters name it in copies and scene data (see RenderAssets)
};

}  // namespace engine
