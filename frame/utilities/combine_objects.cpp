/*
 * Creates a sibling object, walks the active objects below this one and appends their geometry to
 * a single mesh with one index list and one material. The sibling comes first because the vertices
 * are converted into its space, by way of world space. If no part qualifies, it is destroyed again
 * and the sources are left alone.
 */
#include "frame/utilities/combine_objects.hpp"

#include <glm/glm.hpp>

#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {
namespace {

// Depth-first, each object before its children. An inactive object ends its branch, as nothing
// below it can be active in the hierarchy. The starting object is not added, so a mesh on it stays
// out of the result.
void CollectActive(engine::Transform& parent, std::vector<engine::GameObject*>& out) {
    for (engine::Transform* child : parent.Children()) {
        engine::GameObject& go = child->GetGameObject();
        if (!go.ActiveInHierarchy()) continue;
        out.push_back(&go);
        CollectActive(*child, out);
    }
}

}  // namespace

engine::GameObject* CombineObjects::Combine() {
    engine::World& world = GetWorld();
    engine::GameObject& self = GetGameObject();
    engine::GameObject* combined = world.CreateObject("CombinedObject", self.GetScene());
    combined->GetTransform().SetParent(self.GetTransform().Parent(), false);
    combined->GetTransform().SetPosition(self.GetTransform().Position());
    combined->SetLayer(self.Layer());
    auto* filter = combined->AddComponent<engine::MeshFilter>();
    auto* renderer = combined->AddComponent<engine::MeshRenderer>();

    std::vector<engine::GameObject*> descendants;
    CollectActive(self.GetTransform(), descendants);

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "CombinedMesh";
    std::vector<std::uint32_t> indices;
    std::shared_ptr<engine::Material> material;
    bool any = false;
    // Vertices go into the combined object's own space, so the merged mesh
    // shows where its parts were wherever the combined object stands.
    const glm::mat4 toCombined = combined->GetTransform().WorldToLocalMatrix();
    for (engine::GameObject* go : descendants) {
        auto* partFilter = go->GetComponent<engine::MeshFilter>();
        auto* partRenderer = go->GetComponent<engine::MeshRenderer>();
        if (!partFilter || !partRenderer) continue;
        std::shared_ptr<engine::Mesh> part = partFilter->GetSharedMesh();
        if (!part || part->SubMeshCount() == 0) continue;
        // The first usable part supplies the material for the whole result.
        if (!any) material = partRenderer->GetSharedMaterial();
        any = true;
        const glm::mat4 m = toCombined * go->GetTransform().LocalToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a
        // scale of 2 on x halves a normal's x before normalizing.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        // Taken before this part's vertices are appended: after a first part of 4 vertices, index
        // 2 of the second becomes 6.
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const bool hasNormals = part->normals.size() == part->vertices.size();
        const bool hasUv = part->uv.size() == part->vertices.size();
        // Missing normals and UVs get fill-in values, so the three arrays stay equal in length and
        // share one index.
        for (size_t i = 0; i < part->vertices.size(); ++i) {
            mesh->vertices.push_back(glm::vec3(m * glm::vec4(part->vertices[i], 1.f)));
            mesh->normals.push_back(hasNormals ? glm::normalize(normalMatrix * part->normals[i]) : glm::vec3(0, 1, 0));
            mesh->uv.push_back(hasUv ? part->uv[i] : glm::vec2(0.f));
        }
        for (std::uint32_t index : part->GetTriangles(0)) indices.push_back(base + index);
    }
    if (!any) {
        engine::LogWarning("Нет подходящих объектов для объединения.");
        world.Destroy(combined);
        return nullptr;
    }
    mesh->SetTriangles(std::move(indices), 0);
    mesh->RecalculateBounds();
    filter->SetSharedMesh(mesh);
    renderer->SetSharedMaterial(material);
    if (destroyOld) {
        // Inactive ones too; each child takes its own children with it.
        const std::vector<engine::Transform*> children = self.GetTransform().Children();
        // The list is a copy, so removing a child cannot disturb the loop. The combined object is
        // a sibling and survives.
        for (engine::Transform* child : children) world.Destroy(&child->GetGameObject());
    }
    return combined;
}

}  // namespace game
