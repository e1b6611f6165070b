/*
 * Finds the triangle mesh for a collider and turns it into a hull or an exact mesh shape.
 * MakeShape asks ResolveMesh, which tries the component's own vertices, then a name: its own or,
 * failing that, the one a neighbouring MeshFilter holds. A name is tried as a built-in primitive
 * first and as a content file second. The setters change these sources and call ShapeChanged.
 */
#include "engine/physics/mesh_collider.hpp"

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

struct MeshData {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

// The render module's primitives that make sense to collide with, at its sizes.
std::optional<MeshData> Primitive(std::string_view name) {
    MeshData m;
    if (name == "Cube") {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is binary 101, so (0.5,
        // -0.5, 0.5). The index list below depends on this numbering, with two triangles for each
        // of the six sides.
        for (int i = 0; i < 8; ++i)
            m.vertices.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        m.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        return m;
    }
    if (name == "Quad") {
        m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
        m.indices = {0, 2, 1, 1, 2, 3};
        return m;
    }
    // Ten units square at y = 0. Its triangles wind to face +y, while the same index order makes
    // the Quad face -z.
    if (name == "Plane") {
        m.vertices = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
        m.indices = {0, 2, 1, 1, 2, 3};
        return m;
    }
    return std::nullopt;
}

// content/meshes/<name>.json: {"vertices": [x, y, z, ...], "triangles": [...] or "subMeshes": [[...], ...]}.
std::optional<MeshData> FromContent(World& world, const std::string& name) {
    auto text = world.GetContent().ReadText("meshes/" + name + ".json");
    if (!text) return std::nullopt;
    // Exceptions are turned off, so malformed text gives a discarded value, which the is_object
    // test below turns away.
    Json json = Json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("vertices") || !json["vertices"].is_array()) return std::nullopt;
    MeshData m;
    const Json& v = json["vertices"];
    // Coordinates are taken three at a time and a leftover one or two are ignored: 7 numbers give
    // 2 vertices.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        if (!v[i].is_number() || !v[i + 1].is_number() || !v[i + 2].is_number()) return std::nullopt;
        m.vertices.emplace_back(v[i].get<float>(), v[i + 1].get<float>(), v[i + 2].get<float>());
    }
    // Appends to what is there, so all submeshes, and "triangles" if present too, end up in one
    // index list.
    auto addIndices = [&](const Json& list) {
        if (!list.is_array()) return;
        for (const Json& i : list)
            if (i.is_number_unsigned()) m.indices.push_back(i.get<std::uint32_t>());
    };
    if (json.contains("triangles")) addIndices(json["triangles"]);
    if (json.contains("subMeshes") && json["subMeshes"].is_array())
        for (const Json& sub : json["subMeshes"]) addIndices(sub);
    return m;
}

// The mesh a MeshFilter beside us names; read through its scene fields, as the
// render module sits above this one.
std::string FilterMeshName(const GameObject& go) {
    for (const auto& c : go.Components()) {
        const ComponentType* type = ComponentTypes::Of(*c);
        if (!type || type->name != "MeshFilter" || !type->description) continue;
        const FieldInfo* field = type->description->Find("mesh");
        if (!field) continue;
        WriteContext ctx;
        // Uses the field's own serializer to get the name, so no MeshFilter header is needed. A
        // value that is not a string is passed over and the search goes on.
        Json value = field->write(type->toDescribed(*c), ctx);
        if (value.is_string()) return value.get<std::string>();
    }
    return {};
}

}  // namespace

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Base<Collider>();
    t.Field("convex", &MeshCollider::_convex);
    t.Field("mesh", &MeshCollider::_mesh);
    t.Field("vertices", &MeshCollider::_vertices);
    t.Field("indices", &MeshCollider::_indices);
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

void MeshCollider::SetMeshName(std::string name) {
    _mesh = std::move(name);
    // ResolveMesh prefers own vertices, so without clearing them the new name would have no
    // effect.
    _vertices.clear();
    _indices.clear();
    ShapeChanged();
}

// The stored name is kept but outranked; passing no vertices makes ResolveMesh fall back to it.
void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}

// The output lists are written only when this returns true.
bool MeshCollider::ResolveMesh(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) const {
    if (!_vertices.empty()) {
        vertices = _vertices;
        indices = _indices;
        return true;
    }
    std::string name = _mesh.empty() ? FilterMeshName(GetGameObject()) : _mesh;
    if (name.empty()) return false;  // not given one yet: no shape, and nothing wrong
    // Built-in names win, so a content file called "Cube" is never read.
    std::optional<MeshData> mesh = Primitive(name);
    if (!mesh) mesh = FromContent(GetWorld(), name);
    if (!mesh) {
        LogError("MeshCollider on '{}': mesh '{}' was not found or is malformed", Name(), name);
        return false;
    }
    vertices = std::move(mesh->vertices);
    indices = std::move(mesh->indices);
    return true;
}

std::optional<Shape> MeshCollider::MakeShape(bool onMovingBody) const {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    if (!ResolveMesh(vertices, indices)) return std::nullopt;
    if (_convex || onMovingBody) {
        // Warns only when the hull was forced by the moving body, not when convex was chosen.
        if (!_convex)
            LogWarning("MeshCollider on '{}' is on a Rigidbody but not convex; its hull is used", Name());
        // The hull needs only the points, so the indices are dropped here.
        return ConvexMeshShape{std::move(vertices)};
    }
    return TriangleMeshShape{std::move(vertices), std::move(indices)};
}

}  // namespace engine
