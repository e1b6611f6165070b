#pragma once
// Sets its canvas's scale factor from the screen size each frame.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// ConstantPixelSize: the factor itself.
    float scaleFactor = 1.f;
    /// ScaleWithScreenSize: the layout's design resolution.
    glm::vec2 referenceResolution{800.f, 600.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 follows the width, 1 the height, between blends them (logarithmically).
    float matchWidthOrHeight = 0.f;
    float referencePixelsPerUnit = 100.f;
    /// ConstantPhysicalSize: screen dots per inch assumed when the device does not say.
    float fallbackScreenDPI = 96.f;
    float defaultSpriteDPI = 96.f;

    /// The factor for a screen of `screen` pixels.
    float ComputeScaleFactor(glm::vec2 screen) const;

    static void Describe(TypeBuilder<CanvasScaler>& t);
};

}  // namespace engine
