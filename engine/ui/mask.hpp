#pragma once
// Clipping: graphics below a mask are drawn and hit only inside the mask's rect
// (a scroll view's viewport). The front end clips drawing the same way.
#include <glm/glm.hpp>

#include "engine/base/ray.hpp"
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace engine {

class RectTransform;

class UiClipper : public Component {
public:
    /// Whether the ray's meeting point with this rect lies inside the clip area.
    bool Allows(const Ray& ray, bool screenSpace) const;
    RectTransform& GetRectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Shrinks the clip area: left, bottom, right, top.
    virtual glm::vec4 ClipPadding() const { return glm::vec4(0.f); }

private:
    mutable RectHitCache _cache;
};

/// Clips by its rect, no graphic needed.
class RectMask2D : public UiClipper {
public:
    /// Left, bottom, right, top.
    glm::vec4 padding{0.f};
    static void Describe(TypeBuilder<RectMask2D>& t) { t.Field("padding", &RectMask2D::padding); }

protected:
    glm::vec4 ClipPadding() const override { return padding; }
};

/// Clips by the graphic on the same object; showMaskGraphic false hides that graphic itself.
class Mask : public UiClipper {
public:
    bool showMaskGraphic = true;
    static void Describe(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }
};

}  // namespace engine
