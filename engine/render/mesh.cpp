/*
 * Builds triangle meshes, either from formulas for the primitives or from JSON, and keeps their
 * index lists, normals and bounds consistent. CreatePrimitive drives Builder, which appends
 * vertices to the mesh and collects indices on the side until they become the single sub-mesh.
 * FromJson reads the vertex arrays first and then passes each index list through SetTriangles,
 * which checks it against those vertices. The vertex arrays are public and written directly, so
 * after changing them a caller has to run the Recalculate methods or MarkChanged itself for the
 * version to move.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/log.hpp"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Primitive building: triangles are put in front-face order by their normals,
// so each generator only lists corners.
struct Builder {
    Mesh& m;
    // Indices gathered so far; they reach the mesh only when CreatePrimitive moves them out at the
    // end.
    std::vector<std::uint32_t> tris;

    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    }
    // The corners may come in either order. The cross product gives the side the triangle faces,
    // and if that points against the sum of the corner normals, b and c are swapped. The normals
    // must therefore be in place before the call.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 pa = m.vertices[a], pb = m.vertices[b], pc = m.vertices[c];
        const glm::vec3 face = glm::cross(pb - pa, pc - pa);
        if (glm::length(face) < 1e-9f) return;  // collapsed at a pole
        const glm::vec3 out = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, out) < 0.f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // The corners must run around the edge of the quad, since a-c is used as the diagonal. At a
    // pole one of the two triangles has no area and is dropped, leaving the other.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// A flat face around `center` spanned by half-axes u and v, facing n.
    void Face(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v, const glm::vec3& n) {
        // Each face gets four vertices of its own, so its normal stays flat and is not shared with
        // a neighbouring face.
        const auto a = Vertex(center - u - v, n, {0, 0});
        const auto b = Vertex(center - u + v, n, {0, 1});
        const auto c = Vertex(center + u + v, n, {1, 1});
        const auto d = Vertex(center + u - v, n, {1, 0});
        Quad(a, b, c, d);
    }
    /// Rings of (angle from +Y, height offset) swept around Y.
    void Sweep(const std::vector<std::pair<float, float>>& rings, int segments, float radius, float uvHeight) {
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (std::size_t i = 0; i < rings.size(); ++i) {
            const float theta = rings[i].first;
            // Runs to segments inclusive: the last vertex lies where the first one does but has
            // texture u = 1 instead of 0, so the texture does not run backwards across the seam.
            for (int j = 0; j <= segments; ++j) {
                const float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
                const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
                const glm::vec3 p = n * radius + glm::vec3(0, rings[i].second, 0);
                // Texture v follows height, not angle. For the capsule uvHeight is 2 and y runs
                // from -1 to 1, which gives v from 0 to 1.
                Vertex(p, n, {static_cast<float>(j) / static_cast<float>(segments), 0.5f + p.y / uvHeight});
            }
        }
        const auto row = static_cast<std::uint32_t>(segments + 1);
        for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
                // Corners of the cell between ring i and the next. With 24 segments a row is 25
                // vertices, so with first = 0, i = 1 and j = 2 they are 27, 28, 53 and 52.
                const std::uint32_t a = first + i * row + j, b = a + 1, c = a + row + 1, d = a + row;
                Quad(a, b, c, d);
            }
    }
    // A fan around a centre vertex. The rim is built anew with normal n, so a cylinder's cap and
    // side keep a hard edge between them.
    void Disc(float y, const glm::vec3& n, int segments, float radius) {
        const auto centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            Vertex({std::cos(phi) * radius, y, std::sin(phi) * radius}, n,
                   {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
            Triangle(centre, first + j, first + j + 1);
    }
};

}  // namespace

// An index out of range yields a shared empty list, so callers can loop without checking. The
// result is a reference into the mesh and must not be kept across a change to the sub-meshes.
const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<std::uint32_t> kNone;
    if (subMesh < 0 || subMesh >= SubMeshCount()) return kNone;
    return _subMeshes[static_cast<std::size_t>(subMesh)];
}

std::vector<std::uint32_t> Mesh::Triangles() const {
    std::vector<std::uint32_t> all;
    for (const auto& s : _subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// All checks come before the first write, so a refused call leaves the old indices and the version
// as they were. FromJson depends on that to notice a refusal.
void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) {
        LogError("Mesh '{}': sub-mesh {} does not exist", name, subMesh);
        return;
    }
    if (indices.size() % 3 != 0) {
        LogError("Mesh '{}': {} indices is not a whole number of triangles", name, indices.size());
        return;
    }
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            LogError("Mesh '{}': index {} is outside the {} vertices", name, i, vertices.size());
            return;
        }
    }
    // Slots skipped over become empty lists: setting sub-mesh 3 on a mesh that has one gives four,
    // with 1 and 2 empty.
    if (subMesh >= SubMeshCount()) _subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    _subMeshes[static_cast<std::size_t>(subMesh)] = std::move(indices);
    MarkChanged();
}

// Shrinking discards the lists at the end and growing adds empty ones. A count below 1 is taken as
// 1.
void Mesh::SetSubMeshCount(int count) {
    _subMeshes.resize(static_cast<std::size_t>(std::max(count, 1)));
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = {};
    } else {
        // Starting from the first vertex rather than from zero keeps the origin out of the box
        // when the mesh lies away from it.
        glm::vec3 lo = vertices[0], hi = vertices[0];
        for (const auto& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        _bounds = BoundingBox::FromMinMax(lo, hi);
    }
    MarkChanged();
}

// Replaces the normals with the average of the adjoining faces. The indices must fit the current
// vertices, so when the vertex list gets shorter, set the triangles first.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.f));
    for (const auto& s : _subMeshes)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            // Left unnormalised on purpose of weighting: its length is twice the triangle's area,
            // so large faces count for more. Corners (0,0,0), (0,2,0), (1,0,0) give (0,0,-2),
            // which ends up as (0,0,-1).
            const glm::vec3 n = glm::cross(vertices[s[i + 1]] - vertices[s[i]], vertices[s[i + 2]] - vertices[s[i]]);
            for (int k = 0; k < 3; ++k) normals[s[i + static_cast<std::size_t>(k)]] += n;
        }
    // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise and
    // gets +Y.
    for (auto& n : normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>(*this);
    copy->name = name + " Instance";
    // Without this the copy would carry the key of the asset it was made from, and the two could
    // not be told apart by key.
    copy->_assetKey.clear();
    return copy;
}

std::optional<PrimitiveType> Mesh::PrimitiveFromName(std::string_view n) {
    std::string lower(n);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "cube") return PrimitiveType::Cube;
    if (lower == "sphere") return PrimitiveType::Sphere;
    if (lower == "cylinder") return PrimitiveType::Cylinder;
    if (lower == "capsule") return PrimitiveType::Capsule;
    if (lower == "plane") return PrimitiveType::Plane;
    if (lower == "quad") return PrimitiveType::Quad;
    return std::nullopt;
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>();
    Builder b{*mesh, {}};
    constexpr int kSegments = 24;
    switch (type) {
        case PrimitiveType::Cube: {
            mesh->name = "Cube";
            const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            for (const auto& n0 : axes)
                for (float s : {1.f, -1.f}) {
                    const glm::vec3 n = n0 * s;
                    // v must not be parallel to n, or the cross product below would be zero; the
                    // top and bottom faces therefore use Z. For n = +X, v is +Y and the other axis
                    // comes out as +Z.
                    const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
                    b.Face(n * 0.5f, glm::cross(n, v) * 0.5f, v * 0.5f, n);
                }
            break;
        }
        case PrimitiveType::Quad:
            mesh->name = "Quad";
            b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
        case PrimitiveType::Plane: {
            mesh->name = "Plane";
            constexpr int kCells = 10;
            for (int z = 0; z <= kCells; ++z)
                for (int x = 0; x <= kCells; ++x)
                    b.Vertex({static_cast<float>(x) - 5.f, 0, static_cast<float>(z) - 5.f}, {0, 1, 0},
                             {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
            for (std::uint32_t z = 0; z < kCells; ++z)
                for (std::uint32_t x = 0; x < kCells; ++x) {
                    // A row holds 11 vertices for 10 cells. The cell at x = 2, z = 1 starts at 13
                    // and has the corners 13, 14, 25 and 24.
                    const std::uint32_t a = z * (kCells + 1) + x;
                    b.Quad(a, a + 1, a + kCells + 2, a + kCells + 1);
                }
            break;
        }
        case PrimitiveType::Sphere: {
            mesh->name = "Sphere";
            std::vector<std::pair<float, float>> rings;
            for (int i = 0; i <= 16; ++i) rings.emplace_back(kPi * static_cast<float>(i) / 16.f, 0.f);
            b.Sweep(rings, kSegments, 0.5f, 1.f);
            break;
        }
        case PrimitiveType::Capsule: {
            mesh->name = "Capsule";
            std::vector<std::pair<float, float>> rings;
            for (int i = 0; i <= 8; ++i) rings.emplace_back(0.5f * kPi * static_cast<float>(i) / 8.f, 0.5f);
            // The upper half ended at 90 degrees with offset 0.5 and this one starts at 90 degrees
            // with -0.5, so the strip between those two rings is the capsule's straight side.
            for (int i = 0; i <= 8; ++i) rings.emplace_back(0.5f * kPi * (1.f + static_cast<float>(i) / 8.f), -0.5f);
            b.Sweep(rings, kSegments, 0.5f, 2.f);
            break;
        }
        case PrimitiveType::Cylinder: {
            mesh->name = "Cylinder";
            // The side's normals are horizontal: a sweep at 90 degrees, shifted up and down.
            const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
            for (float y : {1.f, -1.f})
                for (int j = 0; j <= kSegments; ++j) {
                    const float phi = 2.f * kPi * static_cast<float>(j) / kSegments;
                    const glm::vec3 n(std::cos(phi), 0, std::sin(phi));
                    b.Vertex(n * 0.5f + glm::vec3(0, y, 0), n, {static_cast<float>(j) / kSegments, (y + 1.f) * 0.5f});
                }
            for (std::uint32_t j = 0; j < kSegments; ++j) {
                // d is the vertex below a: the top ring comes first and holds kSegments + 1 = 25
                // vertices.
                const std::uint32_t a = first + j, d = a + kSegments + 1;
                b.Quad(a, a + 1, d + 1, d);
            }
            b.Disc(1.f, {0, 1, 0}, kSegments, 0.5f);
            b.Disc(-1.f, {0, -1, 0}, kSegments, 0.5f);
            break;
        }
    }
    // Written directly, without the checks in SetTriangles, because the indices come from vertices
    // just added. RecalculateBounds then bumps the version.
    mesh->_subMeshes = {std::move(b.tris)};
    mesh->RecalculateBounds();
    return mesh;
}

namespace {
// Fills out from a flat number list. A missing key is no error and leaves out untouched; false
// means a problem was logged and out may be partly filled.
template <int N>
bool ReadVectors(const Json& j, const char* key, std::vector<glm::vec<N, float>>& out, std::string_view name) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() % N != 0) {
        LogError("Mesh '{}': \"{}\" must be a flat list of {}-number groups", name, key, N);
        return false;
    }
    out.resize(it->size() / N);
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& v = (*it)[i];
        if (!v.is_number()) {
            LogError("Mesh '{}': \"{}\" holds something that is not a number", name, key);
            return false;
        }
        // Number i belongs to group i / N, component i % N: with N = 3, number 7 is the y of
        // vertex 2.
        out[i / N][static_cast<int>(i % N)] = v.get<float>();
    }
    return true;
}
bool ReadIndices(const Json& j, std::vector<std::uint32_t>& out, std::string_view name) {
    if (!j.is_array()) {
        LogError("Mesh '{}': triangles must be a list of indices", name);
        return false;
    }
    for (const Json& v : j) {
        // Accepts non-negative integers in either of the JSON library's integer forms. A number
        // written as 1.0 is a float there and is refused.
        if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0)) {
            LogError("Mesh '{}': a triangle index is not a whole number of 0 or more", name);
            return false;
        }
        out.push_back(v.get<std::uint32_t>());
    }
    return true;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::FromJson(const Json& j, std::string meshName) {
    if (!j.is_object()) {
        LogError("Mesh '{}': the file is not a JSON object", meshName);
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(meshName);
    if (!ReadVectors<3>(j, "vertices", mesh->vertices, mesh->name) ||
        !ReadVectors<3>(j, "normals", mesh->normals, mesh->name) ||
        !ReadVectors<2>(j, "uv", mesh->uv, mesh->name) || !ReadVectors<4>(j, "colors", mesh->colors, mesh->name))
        return nullptr;
    std::vector<std::vector<std::uint32_t>> subs;
    // A subMeshes list wins over triangles; if it is not an array, triangles is used instead. With
    // neither, the mesh gets one empty sub-mesh.
    if (auto it = j.find("subMeshes"); it != j.end() && it->is_array()) {
        for (const Json& s : *it) {
            subs.emplace_back();
            if (!ReadIndices(s, subs.back(), mesh->name)) return nullptr;
        }
    } else if (auto t = j.find("triangles"); t != j.end()) {
        subs.emplace_back();
        if (!ReadIndices(*t, subs.back(), mesh->name)) return nullptr;
    }
    if (subs.empty()) subs.emplace_back();
    for (std::size_t i = 0; i < subs.size(); ++i) {
        // SetTriangles returns nothing, so an unchanged version is the sign that it refused the
        // list. Even an empty list bumps it when accepted.
        const auto before = mesh->_version;
        mesh->SetTriangles(std::move(subs[i]), static_cast<int>(i));
        if (mesh->_version == before) return nullptr;  // refused and logged
    }
    // Covers absent normals as well as a list of the wrong length, which is replaced as a whole.
    if (mesh->normals.size() != mesh->vertices.size()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace engine
