/*
 * Keeps an image's fill fraction within range, fits its rect to the sprite and describes its
 * fields for reflection.
 */
#include "engine/ui/image.hpp"

#include <algorithm>

#include "engine/ui/rect_transform.hpp"

namespace engine {

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.f, 1.f); }

void Image::SetNativeSize() {
    // An unknown size is 0, so the rect then stays as it is.
    if (spriteSize.x <= 0.f || spriteSize.y <= 0.f) return;
    RectTransform& rt = GetRectTransform();
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta(spriteSize);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    // Registered with its setter, so a value written through the description is clamped too.
    t.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("spriteSize", &Image::spriteSize);
}

}  // namespace engine
