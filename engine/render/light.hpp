#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/reflect/type_description.hpp"
#include "engine/render/render_list.hpp"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

/// A light; directional lights shine along the transform's +Z.
class Light final : public RenderComponent {
public:
    LightType type = LightType::Point;
    glm::vec4 color{1.f};
    float intensity = 1.f;
    /// Metres (point and spot).
    float range = 10.f;
    /// Full cone angle in degrees (spot).
    float spotAngle = 30.f;
    LightShadows shadows = LightShadows::None;
    /// 0..1.
    float shadowStrength = 1.f;
    float bounceIntensity = 1.f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Light>& t);
};

}  // namespace engine
