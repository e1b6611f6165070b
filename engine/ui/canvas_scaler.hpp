#pragma once
// Sets its canvas's scale factor from the screen size (again whenever the screen
// or one of these fields changes).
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

    /// Every field the canvas reads from its scaler: equal inputs (and an equal screen)
    /// give an equal factor, so the canvas computes it again only when these change.
    struct Inputs {
        ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
        float scaleFactor = 1.f;
        glm::vec2 referenceResolution{0.f};
        ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = 0.f;
        float referencePixelsPerUnit = 0.f;
        float fallbackScreenDPI = 0.f;
        float defaultSpriteDPI = 0.f;
        bool operator==(const Inputs&) const = default;
    };
    Inputs CurrentInputs() const;

    // The canvas on this object keeps its scaler; these tell it to look again.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<CanvasScaler>& t);

private:
    void TellCanvas();
};

}  // namespace engine
