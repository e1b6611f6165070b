/*
 * Turns the screen size and the scaler's settings into one scale factor. The canvas pulls it while
 * fitting and compares CurrentInputs to notice edited fields, so these need no setter. The
 * lifecycle methods only make the canvas look its scaler up again.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ConstantPhysicalSize:
            // The lower bound keeps a zero sprite DPI from dividing by zero.
            return fallbackScreenDPI / std::max(defaultSpriteDPI, 1e-3f);
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // An empty size would give a zero or infinite ratio, and its logarithm is not finite.
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    const float rx = screen.x / referenceResolution.x;
    const float ry = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // For 1600x600 against 800x600 the ratios are 2 and 1. Expand takes 1, leaving a
            // 1600x600 canvas; Shrink takes 2, leaving 800x300.
            return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
            return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space keeps a 2x wider and 2x taller screen symmetric.
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float logW = std::log2(rx);
    const float logH = std::log2(ry);
    // Ratios 2 and 0.5 at m = 0.5 have logs 1 and -1, which blend to 0 and a factor of 1; a plain
    // average would give 1.25.
    return std::exp2(logW + (logH - logW) * m);
}

CanvasScaler::Inputs CanvasScaler::CurrentInputs() const {
    // The order must follow the fields of Inputs, since two swapped floats would still compile.
    return {uiScaleMode,        scaleFactor,       referenceResolution, screenMatchMode,
            matchWidthOrHeight, referencePixelsPerUnit, fallbackScreenDPI, defaultSpriteDPI};
}

void CanvasScaler::TellCanvas() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->ScalerChanged();
}

void CanvasScaler::Awake() { TellCanvas(); }
void CanvasScaler::OnEnable() { TellCanvas(); }
void CanvasScaler::OnDisable() { TellCanvas(); }
void CanvasScaler::OnDestroy() { TellCanvas(); }

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    t.Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI);
    t.Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
}

}  // namespace engine
