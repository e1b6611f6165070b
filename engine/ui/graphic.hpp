#pragma once
// Base of everything an interface draws (images, labels). A graphic is hit by
// the pointer where its rect is, unless raycastTarget is false, a canvas group
// above it does not block raycasts, or a mask above it clips that point away.
// The front end walks canvases and draws their graphics in hierarchy order.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class Camera;
class Canvas;
class CanvasGroup;
class RectTransform;
class UiClipper;
class UiSystem;
struct Ray;

class Graphic : public Component {
public:
    /// Linear RGBA, 0..1.
    glm::vec4 color{1.f};
    bool raycastTarget = true;
    /// Multiplies color.a when drawn (a toggle's check mark fades this).
    float rendererAlpha = 1.f;

    RectTransform& GetRectTransform() const;
    /// The nearest enabled canvas at or above this object; null when there is none.
    Canvas* GetCanvas() const;

    /// Whether the pointer at `screenPoint` hits this graphic (rect, clipping and
    /// canvas groups; raycastTarget is checked by the raycaster, not here).
    /// `camera` is the canvas's event camera (null: screen space).
    bool IsHitAt(glm::vec2 screenPoint, const Camera* camera) const;
    /// Where a world-space ray meets this graphic's plane in its local space; false
    /// when it misses the rect. Cached per pose and rect change.
    bool RayHitsRect(const Ray& ray, bool screenSpace, glm::vec3& worldPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Graphic>& t);

protected:
    /// Extra hit test of a kind of graphic (alpha test and the like); the base accepts.
    virtual bool AcceptsHit(glm::vec2 /*localPoint*/) const { return true; }

private:
    friend class UiSystem;
    friend class GraphicRaycaster;
    /// Canvas, groups and clippers above this graphic, refreshed when the hierarchy changed.
    void RefreshHierarchyCache() const;
    bool PassesFilters(glm::vec2 screenPoint, const Camera* camera) const;

    mutable Canvas* _canvas = nullptr;
    mutable std::vector<const CanvasGroup*> _groups;
    mutable std::vector<const UiClipper*> _clippers;
    mutable std::uint64_t _hierarchyStamp = 0;
    /// The rect transform, checked against the object's live transform before each use.
    const RectTransform& FastRect() const;

    mutable const RectTransform* _rect = nullptr;
    mutable glm::mat4 _worldToLocal{1.f};
    mutable std::uint64_t _poseStamp = ~std::uint64_t(0);
    mutable std::uint64_t _rectStamp = ~std::uint64_t(0);
    std::int32_t _registryIndex = -1;
    UiSystem* _system = nullptr;  // the world's UI system; the world outlives its components
};

}  // namespace engine
