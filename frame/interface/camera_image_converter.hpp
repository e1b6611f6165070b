#pragma once
// Icons of 3D objects for interface cells: a dedicated camera renders a copy
// of any object or template into a texture. The service comes from the
// template "FavIconTaker" on first use and lives across scene loads; requests
// are served at once or queued and served three frames apart, so only one
// icon renders in a frame. Headless runs answer with transparent images.
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/bounding_box.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"

namespace game {

class CameraImageConverter final : public engine::Component {
public:
    static constexpr std::string_view kTemplateName = "FavIconTaker";

    struct ScreenshotRequest {
        using Done = std::function<void(std::shared_ptr<engine::Texture2D>)>;

        ScreenshotRequest(engine::Handle<engine::GameObject> target) : TargetGameObject(target) {}
        ScreenshotRequest(engine::Handle<engine::GameObject> target, Done callback)
            : TargetGameObject(target), Callback(std::move(callback)) {}
        ScreenshotRequest(engine::Handle<engine::GameObject> target, glm::vec3 rotation)
            : TargetGameObject(target), CustomRotation(rotation) {}
        ScreenshotRequest(engine::Handle<engine::GameObject> target, glm::vec3 rotation, Done callback)
            : TargetGameObject(target), CustomRotation(rotation), Callback(std::move(callback)) {}

        engine::Handle<engine::GameObject> TargetGameObject;
        /// Euler angles in degrees; zero keeps the template's own orientation.
        glm::vec3 CustomRotation{0.f};
        /// May be unset.
        Done Callback;
    };

    /// The service, made from the template on first use; null (logged) when the template
    /// is missing or has no converter.
    static CameraImageConverter* Instance(engine::World& world);

    engine::Handle<engine::Camera> captureCamera;
    /// The alpha is always replaced by 0.
    glm::vec4 backgroundColor{0.f};
    int textureWidth = 256;
    int textureHeight = 128;

    /// The callback gets the texture a few frames later.
    void EnqueueScreenshot(ScreenshotRequest request);
    /// Null when the camera or the target is missing.
    std::shared_ptr<engine::Texture2D> GetTexture2DInstant(const ScreenshotRequest& request);
    std::shared_ptr<engine::Sprite> GetSpriteForImage(const ScreenshotRequest& request);
    static std::shared_ptr<engine::Sprite> CreateSpriteFromTexture2D(std::shared_ptr<engine::Texture2D> tex);
    /// The texture becomes the material's main texture; a "Standard" material turns alpha-blended.
    static void ApplyTextureToMaterial(const std::shared_ptr<engine::Material>& targetMaterial,
                                       std::shared_ptr<engine::Texture> texture);
    /// Orthographic, framing `target` (a child of the camera's parent).
    static void AdaptCameraToObject(engine::Camera& cam, engine::GameObject& target);
    /// World bounds of the active renderers below `obj`; none gives a zero box at its position.
    static engine::BoundingBox CalculateObjectBounds(const engine::GameObject& obj);

    int QueuedCount() const { return static_cast<int>(_screenshotQueue.size()); }
    bool IsProcessing() const { return _isProcessing; }

    void Awake() override;

    static void Describe(engine::TypeBuilder<CameraImageConverter>& t) {
        t.Field("captureCamera", &CameraImageConverter::captureCamera);
        t.Field("backgroundColor", &CameraImageConverter::backgroundColor);
        t.Field("textureWidth", &CameraImageConverter::textureWidth);
        t.Field("textureHeight", &CameraImageConverter::textureHeight);
    }

private:
    engine::Routine ProcessQueue();

    std::deque<ScreenshotRequest> _screenshotQueue;
    bool _isProcessing = false;
};

/// Points at one scene object; no behaviour.
class SaveObjectIcon final : public engine::Component {
public:
    engine::Handle<engine::GameObject> targetObject;

    static void Describe(engine::TypeBuilder<SaveObjectIcon>& t) {
        t.Field("targetObject", &SaveObjectIcon::targetObject);
    }
};

}  // namespace game
