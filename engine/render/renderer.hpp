#pragma once
// Base of everything drawn with materials. Materials are kept by name in scene
// data; GetMaterial() gives this renderer its own copy to write to (made once
// per slot, replacing the shared asset in that slot), GetSharedMaterial() the
// asset every user of it sees.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "engine/render/bounding_box.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_list.hpp"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class RendererKind { Mesh, SkinnedMesh, Line, Trail, Other };

class Renderer : public RenderComponent {
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    virtual RendererKind Kind() const { return RendererKind::Other; }
    /// World-space box around what it draws.
    virtual BoundingBox Bounds() const;

    std::shared_ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> GetSharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// This renderer's own copy of slot 0 (made on first use; null when the slot is empty).
    std::shared_ptr<Material> GetMaterial();
    /// Own copies of every slot.
    std::vector<std::shared_ptr<Material>> GetMaterials();
    /// Puts `material` itself in slot 0 (no copy is made), as an assignment would.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    int MaterialCount() const;
    /// True once the slot holds this renderer's own copy.
    bool IsMaterialInstanced(int slot = 0) const;

    /// Names as written in scene data (assets made at run time get names of their own).
    std::vector<std::string> MaterialNames() const;
    void SetMaterialNames(std::vector<std::string> names);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Renderer>& t);

private:
    void Resolve() const;
    // Resolved lazily: scene data sets names before the world's assets are asked.
    mutable std::vector<std::string> _names;
    mutable std::vector<std::shared_ptr<Material>> _materials;
    mutable bool _resolved = true;
    std::vector<bool> _instanced;
};

}  // namespace engine
