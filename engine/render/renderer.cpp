/*
 * Manages a renderer's material slots, which start as names and become shared assets when first
 * needed. Getters and slot 0 changes call Resolve first; replacing the whole list or the names
 * skips it, since the old content is dropped anyway. _instanced runs beside _materials and marks
 * the slots holding this renderer's own clone; it may be shorter, and a slot beyond its end counts
 * as shared.
 */
#include "engine/render/renderer.hpp"

#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

// A zero-size box at the object's position, for kinds that do not override it.
BoundingBox Renderer::Bounds() const { return {GetTransform().Position(), glm::vec3(0.f)}; }

void Renderer::Resolve() const {
    if (_resolved) return;
    _resolved = true;
    RenderAssets& assets = RenderSystem::Of(GetWorld()).Assets();
    _materials.clear();
    // An empty name still takes a slot, as null, so slot numbers match the scene data: "a", "",
    // "b" gives three slots with the middle one null.
    for (const auto& n : _names) _materials.push_back(n.empty() ? nullptr : assets.FindMaterial(n));
}

std::shared_ptr<Material> Renderer::GetSharedMaterial() const {
    Resolve();
    return _materials.empty() ? nullptr : _materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    Resolve();
    if (_materials.empty()) _materials.resize(1);
    _materials[0] = std::move(material);
    // The new material is shared again, so the next GetMaterial clones it instead of handing out
    // the asset itself.
    if (!_instanced.empty()) _instanced[0] = false;
}

std::vector<std::shared_ptr<Material>> Renderer::GetSharedMaterials() const {
    Resolve();
    return _materials;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // Without this a later Resolve would discard the list given here and rebuild it from the old
    // names.
    _resolved = true;
    _materials = std::move(materials);
    _instanced.clear();
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    Resolve();
    if (_materials.empty() || !_materials[0]) return nullptr;
    // Grows the flags with false and keeps those already set, so slots cloned earlier are not
    // cloned twice.
    if (_instanced.size() < _materials.size()) _instanced.resize(_materials.size(), false);
    if (!_instanced[0]) {
        _materials[0] = _materials[0]->Clone();
        _instanced[0] = true;
    }
    return _materials[0];
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    Resolve();
    if (_instanced.size() < _materials.size()) _instanced.resize(_materials.size(), false);
    for (std::size_t i = 0; i < _materials.size(); ++i) {
        // Empty slots stay null and are not marked, so a material put there later still gets its
        // own clone.
        if (_materials[i] && !_instanced[i]) {
            _materials[i] = _materials[i]->Clone();
            _instanced[i] = true;
        }
    }
    return _materials;
}

int Renderer::MaterialCount() const {
    // Answers from the names without loading any material; Resolve makes one slot per name, so the
    // count is the same afterwards.
    if (!_resolved) return static_cast<int>(_names.size());
    return static_cast<int>(_materials.size());
}

bool Renderer::IsMaterialInstanced(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < _instanced.size() && _instanced[static_cast<std::size_t>(slot)];
}

std::vector<std::string> Renderer::MaterialNames() const {
    // Before resolving, the names go back exactly as set; afterwards they come from the materials
    // now in the slots, since those may have been replaced or cloned.
    if (!_resolved) return _names;
    RenderAssets& assets = RenderSystem::Of(GetWorld()).Assets();
    std::vector<std::string> out;
    for (const auto& m : _materials) out.push_back(assets.KeyOf(m));
    return out;
}

void Renderer::SetMaterialNames(std::vector<std::string> names) {
    _names = std::move(names);
    _materials.clear();
    _instanced.clear();
    _resolved = false;
}

void Renderer::OnEnable() { RenderSystem::Of(GetWorld()).renderers.Add(*this); }
void Renderer::OnDisable() { RenderSystem::Of(GetWorld()).renderers.Remove(*this); }

void Renderer::Describe(TypeBuilder<Renderer>& t) {
    // Goes through the setter, so reading scene data only stores names and leaves the asset lookup
    // for later.
    t.Property("materials", &Renderer::MaterialNames, &Renderer::SetMaterialNames);
    t.Field("shadowCastingMode", &Renderer::shadowCastingMode);
    t.Field("receiveShadows", &Renderer::receiveShadows);
    t.Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace engine
