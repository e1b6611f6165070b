/*
 * Declares six effects as plain sets of typed parameters, with no rendering code. Each class gives
 * its parameters a default and, where needed, limits, then registers them by name with its base in
 * the constructor. The strength settings of the first four effects start at 0, and depth of field
 * starts in mode 0 (off).
 */
#pragma once
// The post-processing effects a volume profile can override. Ranges follow the
// usual meaning of each setting; values set outside them are clamped.
#include "engine/render/volume_profile.hpp"

namespace engine {

class ChromaticAberration final : public VolumeComponentOf<ChromaticAberration> {
public:
    static constexpr std::string_view kTypeName = "ChromaticAberration";
    // The member is declared further down but is already initialised, since members are built
    // before the constructor body runs. The string is separate from the member's name, so renaming
    // one does not rename the other.
    ChromaticAberration() { AddParameter("intensity", intensity); }
    // The arguments are the default, the minimum and the maximum.
    ClampedFloatParameter intensity{0.f, 0.f, 1.f};
};

class LensDistortion final : public VolumeComponentOf<LensDistortion> {
public:
    static constexpr std::string_view kTypeName = "LensDistortion";
    LensDistortion() {
        AddParameter("intensity", intensity);
        AddParameter("xMultiplier", xMultiplier);
        AddParameter("yMultiplier", yMultiplier);
        AddParameter("center", center);
        AddParameter("scale", scale);
    }
    /// Negative values pinch, positive values bulge.
    ClampedFloatParameter intensity{0.f, -1.f, 1.f};
    // Starts at its maximum of 1, so either axis can only be reduced from the default.
    ClampedFloatParameter xMultiplier{1.f, 0.f, 1.f};
    ClampedFloatParameter yMultiplier{1.f, 0.f, 1.f};
    /// Normalised screen position of the distortion's centre.
    Vector2Parameter center{glm::vec2(0.5f)};
    // The minimum of 0.01 keeps the scale above zero, so it can be used as a divisor.
    ClampedFloatParameter scale{1.f, 0.01f, 5.f};
};

class Vignette final : public VolumeComponentOf<Vignette> {
public:
    static constexpr std::string_view kTypeName = "Vignette";
    Vignette() {
        AddParameter("color", color);
        AddParameter("center", center);
        AddParameter("intensity", intensity);
        AddParameter("smoothness", smoothness);
        AddParameter("rounded", rounded);
    }
    // Opaque black; the fourth component is alpha.
    ColorParameter color{glm::vec4(0, 0, 0, 1)};
    Vector2Parameter center{glm::vec2(0.5f)};
    ClampedFloatParameter intensity{0.f, 0.f, 1.f};
    // Cannot reach 0: a setting of 0 becomes 0.01.
    ClampedFloatParameter smoothness{0.2f, 0.01f, 1.f};
    BoolParameter rounded{false};
};

class Bloom final : public VolumeComponentOf<Bloom> {
public:
    static constexpr std::string_view kTypeName = "Bloom";
    Bloom() {
        AddParameter("threshold", threshold);
        AddParameter("intensity", intensity);
        AddParameter("scatter", scatter);
        AddParameter("tint", tint);
    }
    /// Brightness (gamma space) above which pixels bloom.
    MinFloatParameter threshold{0.9f, 0.f};
    // Only a lower limit: negative values become 0, and large ones are kept.
    MinFloatParameter intensity{0.f, 0.f};
    ClampedFloatParameter scatter{0.7f, 0.f, 1.f};
    // White, which changes nothing when multiplied with another colour.
    ColorParameter tint{glm::vec4(1.f)};
};

class ColorAdjustments final : public VolumeComponentOf<ColorAdjustments> {
public:
    static constexpr std::string_view kTypeName = "ColorAdjustments";
    ColorAdjustments() {
        AddParameter("postExposure", postExposure);
        AddParameter("contrast", contrast);
        AddParameter("colorFilter", colorFilter);
        AddParameter("hueShift", hueShift);
        AddParameter("saturation", saturation);
    }
    /// In EV.
    FloatParameter postExposure{0.f};
    // The range is symmetric around the default of 0, as it is for hueShift and saturation.
    ClampedFloatParameter contrast{0.f, -100.f, 100.f};
    ColorParameter colorFilter{glm::vec4(1.f)};
    /// Degrees.
    ClampedFloatParameter hueShift{0.f, -180.f, 180.f};
    ClampedFloatParameter saturation{0.f, -100.f, 100.f};
};

// The numbers matter: the mode parameter holds them as a plain integer, so renumbering changes the
// meaning of stored values.
enum class DepthOfFieldMode { Off = 0, Gaussian = 1, Bokeh = 2 };

class DepthOfField final : public VolumeComponentOf<DepthOfField> {
public:
    static constexpr std::string_view kTypeName = "DepthOfField";
    DepthOfField() {
        AddParameter("mode", mode);
        AddParameter("gaussianStart", gaussianStart);
        AddParameter("gaussianEnd", gaussianEnd);
        AddParameter("focusDistance", focusDistance);
    }
    /// A DepthOfFieldMode as its number.
    IntParameter mode{0};
    /// Metres.
    MinFloatParameter gaussianStart{10.f, 0.f};
    // Limited to 0 and above on its own; the limit does not depend on gaussianStart.
    MinFloatParameter gaussianEnd{30.f, 0.f};
    // The minimum is 0.1 rather than 0, so the distance stays positive.
    MinFloatParameter focusDistance{10.f, 0.1f};
};

}  // namespace engine
