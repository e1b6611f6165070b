#pragma once
// A camera's settings and its projections between world, viewport (0..1) and
// screen pixels (origin bottom-left). The camera looks along its transform's
// +Z with +Y up and +X right; scale on the transform is ignored.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/base/ray.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/render_list.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class World;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera final : public RenderComponent {
public:
    /// Used when neither a screen size nor a target texture is known (headless runs).
    static constexpr glm::ivec2 kDefaultScreenSize{1920, 1080};

    /// Vertical, degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    /// Half the view's height in world units.
    float orthographicSize = 5.f;
    /// Viewport as x, y, width, height in 0..1 of the screen (or target).
    glm::vec4 rect{0.f, 0.f, 1.f, 1.f};
    /// Cameras draw from low depth to high.
    float depth = 0.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 0.f};
    /// Layers drawn, one bit per layer.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Render here instead of the screen; null renders to the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    /// The first enabled camera (in enabling order) whose object is tagged "MainCamera".
    static Camera* Main(World& world);
    /// Every enabled camera of active objects, in enabling order.
    static std::vector<Camera*> AllCameras(World& world);

    /// Size of what it renders to: the target texture, else the screen.
    glm::ivec2 TargetSize() const;
    /// Viewport in pixels: x, y, width, height.
    glm::vec4 PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height of the viewport.
    float Aspect() const;

    /// World to camera space (+Z forward, left-handed).
    glm::mat4 ViewMatrix() const;
    glm::mat4 CameraToWorldMatrix() const;
    /// Camera space to clip space with depth -1..1 (OpenGL style).
    glm::mat4 ProjectionMatrix() const;

    /// Through a pixel; the ray starts on the near plane.
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    /// Pixel x, y and z = distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// z of the argument is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    /// Renders now into targetTexture through the world's render backend (a logged
    /// no-op without a target texture).
    void Render();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& t);

private:
    glm::vec3 ViewportToCamera(const glm::vec2& viewport, float distance) const;
};

}  // namespace engine
