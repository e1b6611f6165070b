/*
 * Loads OBJ files from the content's meshes folder and gives them to the mesh filters that name
 * them. ObjMeshes::Install hooks into scene loading; a loaded scene then goes through BindScene,
 * Bind and Find, which calls ParseObjMesh for a name it has not met yet. Parsing merges equal
 * corners into single-index vertices, mirrors x with reversed winding and splits triangles into
 * sub-meshes by material. Filters with the same name share one mesh through the cache in Find, so
 * a change to it shows in all of them.
 */
#include "app/obj_meshes.hpp"

#include <tiny_obj_loader.h>

#include <sstream>
#include <unordered_map>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"

namespace frontend {

namespace {

// Answers tinyobj's requests for material libraries through Content, looking under meshes/. A null
// content is allowed and counts as a library not found.
class ContentMaterialReader final : public tinyobj::MaterialReader {
public:
    explicit ContentMaterialReader(engine::Content* content) : _content(content) {}
    bool operator()(const std::string& matId, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* matMap, std::string* warn, std::string* err) override {
        auto text = _content ? _content->ReadText("meshes/" + matId) : std::nullopt;
        if (!text) {
            if (warn) *warn += "material library '" + matId + "' not found; one sub-mesh is made\n";
            return false;
        }
        std::istringstream in(*text);
        tinyobj::LoadMtl(matMap, materials, &in, warn, err);
        return true;
    }

private:
    engine::Content* _content;
};

// An OBJ corner picks position, normal and uv separately, while the engine mesh has one index for
// all three, so each distinct triple becomes a vertex. A cube with flat normals and no uv has 8
// positions but 24 triples.
struct VertexKey {
    int v, n, t;
    bool operator==(const VertexKey&) const = default;
};
struct VertexKeyHash {
    // An absent index of -1 wraps to a large unsigned value, which is well defined. Different
    // multipliers keep swapped indices such as (1, 2, 0) and (2, 1, 0) apart.
    std::size_t operator()(const VertexKey& k) const {
        return (static_cast<std::size_t>(k.v) * 73856093u) ^ (static_cast<std::size_t>(k.n) * 19349663u) ^
               (static_cast<std::size_t>(k.t) * 83492791u);
    }
};

}  // namespace

std::shared_ptr<engine::Mesh> ParseObjMesh(std::string_view text, std::string name, engine::Content* content) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    std::istringstream in{std::string(text)};
    ContentMaterialReader reader(content);
    // The first flag asks for triangulation, which the steps of three below rely on.
    const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &reader, true, false);
    if (!ok || !err.empty()) {
        engine::LogError("Mesh '{}': the OBJ file could not be read: {}", name, err.empty() ? warn : err);
        return nullptr;
    }
    if (attrib.vertices.empty()) {
        engine::LogError("Mesh '{}': the OBJ file has no vertices", name);
        return nullptr;
    }

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    const bool hasNormals = !attrib.normals.empty();
    const bool hasUv = !attrib.texcoords.empty();
    std::unordered_map<VertexKey, std::uint32_t, VertexKeyHash> made;
    std::map<int, std::vector<std::uint32_t>> byMaterial;  // material id -> indices
    // Sub-meshes follow the first use of a material, not its id: faces using materials 2, 0, 2
    // give sub-mesh 0 for material 2 and sub-mesh 1 for material 0.
    std::vector<int> materialOrder;

    // Reads one component from a flat array: entry 2 of width 3, component 1 is element 7. A
    // missing or out-of-range entry reads as 0, so a corner without uv still keeps the streams
    // equally long.
    const auto at = [](const std::vector<tinyobj::real_t>& v, int index, int width, int c) {
        const std::size_t k =
            static_cast<std::size_t>(index) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c);
        return index >= 0 && k < v.size() ? static_cast<float>(v[k]) : 0.f;
    };
    const int vertexCount = static_cast<int>(attrib.vertices.size() / 3);
    for (const auto& shape : shapes) {
        const auto& idx = shape.mesh.indices;
        for (std::size_t f = 0; f + 2 < idx.size(); f += 3) {
            const std::size_t face = f / 3;
            const int material = face < shape.mesh.material_ids.size() ? shape.mesh.material_ids[face] : -1;
            if (!byMaterial.count(material)) materialOrder.push_back(material);
            auto& out = byMaterial[material];
            // Mirroring turns the faces inside out; taking the corners in the other order turns
            // them back, so cross(b - a, c - a) points out of the surface as the engine wants.
            for (const std::size_t corner : {std::size_t{0}, std::size_t{2}, std::size_t{1}}) {
                const tinyobj::index_t& i = idx[f + corner];
                // When the file has no normals or no uv at all, that part is fixed at -1 so it
                // cannot split vertices.
                const VertexKey key{i.vertex_index, hasNormals ? i.normal_index : -1, hasUv ? i.texcoord_index : -1};
                // A bad position index rejects the whole mesh, unlike a bad normal or uv index,
                // which falls back to zeros.
                if (key.v < 0 || key.v >= vertexCount) {
                    engine::LogError("Mesh '{}': a face names vertex {} of {}", name, key.v, vertexCount);
                    return nullptr;
                }
                auto it = made.find(key);
                if (it == made.end()) {
                    // Mirroring x turns the right-handed file into the engine's left-handed space.
                    mesh->vertices.emplace_back(-at(attrib.vertices, key.v, 3, 0), at(attrib.vertices, key.v, 3, 1),
                                                at(attrib.vertices, key.v, 3, 2));
                    if (hasNormals)
                        mesh->normals.emplace_back(-at(attrib.normals, key.n, 3, 0), at(attrib.normals, key.n, 3, 1),
                                                   at(attrib.normals, key.n, 3, 2));
                    if (hasUv)
                        mesh->uv.emplace_back(at(attrib.texcoords, key.t, 2, 0), at(attrib.texcoords, key.t, 2, 1));
                    it = made.emplace(key, static_cast<std::uint32_t>(mesh->vertices.size() - 1)).first;
                }
                out.push_back(it->second);
            }
        }
    }
    if (mesh->vertices.empty()) {
        engine::LogError("Mesh '{}': the OBJ file has no faces", name);
        return nullptr;
    }
    mesh->SetSubMeshCount(static_cast<int>(materialOrder.size()));
    for (std::size_t s = 0; s < materialOrder.size(); ++s)
        mesh->SetTriangles(std::move(byMaterial[materialOrder[s]]), static_cast<int>(s));
    // Normals are worked out from the faces, so the triangles have to be set first.
    if (!hasNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

ObjMeshes& ObjMeshes::Install(engine::World& world) {
    // The static registers the observer once per process, however many worlds are installed. The
    // observer looks the system up in the world it is given, so a world without ObjMeshes is
    // passed over.
    static const bool observed = [] {
        engine::SceneLoader::AddObserver("frontend-obj-meshes", {[](engine::World& w, engine::Scene scene) {
                                                                     if (auto* m = w.GetSystem<ObjMeshes>())
                                                                         m->BindScene(scene);
                                                                 },
                                                                 {}});
        return true;
    }();
    (void)observed;
    if (auto* existing = world.GetSystem<ObjMeshes>()) return *existing;
    return world.AddSystem(std::make_unique<ObjMeshes>(world));
}

std::shared_ptr<engine::Mesh> ObjMeshes::Find(std::string_view name) {
    if (auto it = _loaded.find(name); it != _loaded.end()) return it->second;
    std::shared_ptr<engine::Mesh> mesh;
    const std::string path = "meshes/" + std::string(name) + ".obj";
    if (auto text = _world.GetContent().ReadText(path)) mesh = ParseObjMesh(*text, std::string(name), &_world.GetContent());
    // A null result is stored too, so a missing or broken file is not read and logged again on the
    // next lookup.
    _loaded.emplace(std::string(name), mesh);
    return mesh;
}

bool ObjMeshes::Bind(engine::MeshFilter& filter) {
    const std::string name = filter.MeshName();
    if (name.empty() || engine::Mesh::PrimitiveFromName(name)) return false;
    // A .json mesh of the same name wins, and the filter is left as it is.
    if (_world.GetContent().Exists("meshes/" + name + ".json")) return false;
    auto mesh = Find(name);
    if (!mesh) return false;
    filter.SetSharedMesh(mesh);
    return true;
}

void ObjMeshes::BindScene(engine::Scene scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (engine::MeshFilter* f : root->GetComponentsInChildren<engine::MeshFilter>(true)) Bind(*f);
}

}  // namespace frontend
