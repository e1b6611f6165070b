#pragma once
// The transform of interface objects: a rectangle placed against its parent's
// rectangle by anchors. anchorMin/anchorMax are fractions of the parent rect;
// anchoredPosition is the pivot's offset from the anchor point; sizeDelta is
// the size beyond the anchors' span. The local position (what the Transform
// matrices use) is kept in step: setting it directly moves anchoredPosition,
// and a parent whose rect changes moves and resizes its rect children.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Transform {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 v);
    glm::vec2 Pivot() const { return _pivot; }
    /// The rect moves around the pivot; anchoredPosition is kept.
    void SetPivot(glm::vec2 v);
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 v);
    glm::vec3 AnchoredPosition3D() const { return {_anchoredPosition, LocalPosition().z}; }
    void SetAnchoredPosition3D(glm::vec3 v);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 v);
    /// Lower-left corner relative to the lower-left anchor.
    glm::vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    void SetOffsetMin(glm::vec2 v);
    /// Upper-right corner relative to the upper-right anchor.
    glm::vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (glm::vec2(1.f) - _pivot); }
    void SetOffsetMax(glm::vec2 v);

    /// The rectangle in this object's local space (the pivot is the origin).
    const UiRect& Rect() const { return _rect; }
    /// Makes the rect `size` long on `axis` whatever the anchors span.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Anchors to one parent edge, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    /// The same corners in world space (screen pixels on an overlay canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;

    /// Bumped whenever Rect() changes; with Version() it tells caches the drawn quad moved.
    std::uint64_t RectVersion() const { return _rectVersion; }

    static void Describe(TypeBuilder<RectTransform>& t);

protected:
    void OnPoseChanged() override;

private:
    /// The parent's rect, or an empty rect at the origin when the parent is not a rect.
    UiRect ParentRect() const;
    glm::vec2 AnchorReference(const UiRect& parent) const;
    /// Writes the local position the anchors and anchoredPosition call for.
    void ApplyPosition();
    /// Recomputes Rect() and, when it changed, re-places the rect children.
    void UpdateRect();
    void AnchorsChanged();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.f};
    glm::vec2 _sizeDelta{100.f, 100.f};
    UiRect _rect{-50.f, -50.f, 100.f, 100.f};
    std::uint64_t _rectVersion = 1;
    // What this rect last wrote into (or read from) the local position, and under which
    // parent: a change of either tells whether someone moved it or reparented it.
    glm::vec3 _appliedLocal{std::numeric_limits<float>::quiet_NaN()};
    const Transform* _rectParent = nullptr;
};

}  // namespace engine
