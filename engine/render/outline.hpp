#pragma once
#include <glm/glm.hpp>

#include "engine/reflect/type_description.hpp"
#include "engine/render/render_list.hpp"

namespace engine {

/// Which parts of the object the highlight draws: its outline where seen, where
/// hidden behind other things, or both; or a filled silhouette.
enum class OutlineMode { OutlineAll = 0, OutlineVisible = 1, OutlineHidden = 2, OutlineAndSilhouette = 3, SilhouetteOnly = 4 };

/// A highlight around the renderers of this object and its children; shown while enabled.
class Outline final : public RenderComponent {
public:
    OutlineMode outlineMode = OutlineMode::OutlineAll;
    glm::vec4 outlineColor{1.f};
    /// Pixels, 0..10.
    float outlineWidth = 2.f;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Outline>& t) {
        t.Field("outlineMode", &Outline::outlineMode);
        t.Field("outlineColor", &Outline::outlineColor);
        t.Field("outlineWidth", &Outline::outlineWidth);
    }
};

}  // namespace engine
