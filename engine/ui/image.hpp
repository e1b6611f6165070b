#pragma once
// Pictures: Image shows a sprite (by content name), RawImage a whole texture.
#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_interfaces.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    /// Content name of the sprite; empty draws a plain rectangle of `color`.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Which edge or corner filling starts from (0 = left / bottom / first corner).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    /// The sprite's size in pixels, when known (the front end or content sets it); drives the preferred size.
    glm::vec2 spriteSize{0.f};

    /// Filled images draw this fraction, 0..1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    /// Sizes the rect to the sprite.
    void SetNativeSize();

    float PreferredWidth() const override { return spriteSize.x; }
    float PreferredHeight() const override { return spriteSize.y; }
    float MinWidth() const override { return 0.f; }
    float MinHeight() const override { return 0.f; }

    static void Describe(TypeBuilder<Image>& t);

private:
    float _fillAmount = 1.f;
};

class RawImage : public Graphic {
public:
    /// Content name of the texture.
    std::string texture;
    /// Part of the texture shown, in 0..1 texture coordinates.
    UiRect uvRect{0.f, 0.f, 1.f, 1.f};

    static void Describe(TypeBuilder<RawImage>& t) {
        t.Base<Graphic>();
        t.Field("texture", &RawImage::texture);
        t.Field("uvRect", &RawImage::uvRect);
    }
};

}  // namespace engine
