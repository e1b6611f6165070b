#pragma once
// The post-processing a camera shows: the volumes on the layers its
// PostProcessLayer takes, blended by priority (low first) and weight. A global
// volume applies everywhere; a local one inside its object's colliders, fading
// in over blendDistance outside them. A camera without an enabled
// PostProcessLayer shows none.
#include <glm/glm.hpp>

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace frontend {

struct PostSettings {
    float chromaticAberration = 0.f;
    float lensIntensity = 0.f;
    glm::vec2 lensMultiplier{1.f};
    glm::vec2 lensCenter{0.5f};
    float lensScale = 1.f;
    float vignetteIntensity = 0.f;
    float vignetteSmoothness = 0.2f;
    glm::vec4 vignetteColor{0.f, 0.f, 0.f, 1.f};
    glm::vec2 vignetteCenter{0.5f};
    bool vignetteRounded = false;
    /// EV.
    float postExposure = 0.f;
    /// -100..100 each.
    float contrast = 0.f;
    float saturation = 0.f;
    glm::vec4 colorFilter{1.f};

    /// Nothing changes the image.
    bool Neutral() const;
};

PostSettings EvaluatePostSettings(engine::World& world, const engine::Camera& camera);

}  // namespace frontend
