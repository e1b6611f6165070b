/*
 * Turns a scene object or template into a picture by rendering a temporary copy with a dedicated
 * camera. Both ways in, the direct call and the queue, end in GetTexture2DInstant, which copies
 * the object, frames it, renders into an own target and reads the pixels back. The queue is
 * drained by a single coroutine guarded by _isProcessing, so that flag and the queue must change
 * together. The remaining functions wrap the result as a sprite or put it on a material.
 */
#include "frame/interface/camera_image_converter.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/routine/task.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {
namespace {
// Instance builds a new service whenever this handle yields null.
engine::ResettableStatic<engine::Handle<CameraImageConverter>> gInstance;
}

// The handle is stored only after the copy proved to hold a converter, so a failed attempt is
// tried again on the next call.
CameraImageConverter* CameraImageConverter::Instance(engine::World& world) {
    if (CameraImageConverter* live = gInstance->Get()) return live;
    engine::GameObject* tmpl = world.GetContent().LoadTemplate(kTemplateName);
    if (!tmpl) {
        engine::LogError("CameraImageConverter: the template '{}' is missing", kTemplateName);
        return nullptr;
    }
    engine::GameObject* copy = world.Instantiate(*tmpl);
    auto* service = copy ? copy->GetComponent<CameraImageConverter>() : nullptr;
    if (!service) {
        engine::LogError("CameraImageConverter: the template '{}' has no CameraImageConverter", kTemplateName);
        // Without this each failed call would leave a useless copy in the scene.
        if (copy) world.Destroy(copy);
        return nullptr;
    }
    *gInstance = service;
    world.DontDestroyOnLoad(*copy);
    return service;
}

void CameraImageConverter::Awake() {
    // The camera only renders on request: enabled, it would also draw into the screen every frame.
    if (engine::Camera* cam = captureCamera.Get()) cam->SetEnabled(false);
}

void CameraImageConverter::EnqueueScreenshot(ScreenshotRequest request) {
    _screenshotQueue.push_back(std::move(request));
    // A running ProcessQueue picks the new request up itself; a second one would break the spacing
    // between icons.
    if (!_isProcessing) StartCoroutine(ProcessQueue());
}

// Serves one request per round. With a request queued in frame 10 the picture is taken in frame
// 11, two more waits pass, and the wait at the top of the loop puts the next picture in frame 14.
engine::Routine CameraImageConverter::ProcessQueue() {
    _isProcessing = true;
    while (!_screenshotQueue.empty()) {
        co_await engine::NextFrame();
        // The queue is checked again because other code ran during the wait.
        if (_screenshotQueue.empty()) break;
        // Taken off the queue before the callback runs, so a callback may enqueue more;
        // _isProcessing is still true then and the same loop serves them.
        ScreenshotRequest request = std::move(_screenshotQueue.front());
        _screenshotQueue.pop_front();
        std::shared_ptr<engine::Texture2D> texture = GetTexture2DInstant(request);
        // The texture is null when the capture failed, and callbacks have to cope with that.
        if (request.Callback) request.Callback(std::move(texture));
        co_await engine::NextFrame();
        co_await engine::NextFrame();
    }
    _isProcessing = false;
}

// Does the whole capture within the call. The checks come before the copy is made, so a refused
// request leaves nothing behind in the scene.
std::shared_ptr<engine::Texture2D> CameraImageConverter::GetTexture2DInstant(const ScreenshotRequest& request) {
    engine::Camera* cam = captureCamera.Get();
    if (!cam) {
        engine::LogError("Capture Camera not set in CameraImageConverter.");
        return nullptr;
    }
    const engine::GameObject* original = request.TargetGameObject.Get();
    if (!original) {
        engine::LogError("CameraImageConverter: the object to picture is missing");
        return nullptr;
    }
    // The sizes are described fields, so scene or template data can set them to anything.
    if (textureWidth <= 0 || textureHeight <= 0) {
        engine::LogError("CameraImageConverter: icon size {}x{} is not valid", textureWidth, textureHeight);
        return nullptr;
    }
    engine::World& world = GetWorld();
    engine::GameObject* copy = world.Instantiate(*original, &GetTransform(), false);
    if (!copy) return nullptr;
    // The original may be inactive, and its copy would then not be drawn.
    copy->SetActive(true);
    engine::Transform& t = copy->GetTransform();
    t.SetLocalPosition(glm::vec3(0.f));
    const glm::vec3 rotation = request.CustomRotation;
    // Compares the squared length, so angles below about 0.00001 degrees in total count as no
    // rotation and the copy gets the identity.
    if (glm::dot(rotation, rotation) < 1e-10f) t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    else t.SetLocalEulerAngles(rotation);

    // Comes after the copy is placed and turned, since the framing uses its world bounds.
    AdaptCameraToObject(*cam, *copy);

    auto target = std::make_shared<engine::RenderTexture>(textureWidth, textureHeight, 24,
                                                          engine::TextureFormat::RGBA32);
    const auto savedTarget = cam->targetTexture;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    // Zero alpha keeps the pixels that the object does not cover transparent.
    cam->backgroundColor = glm::vec4(glm::vec3(backgroundColor), 0.f);
    cam->targetTexture = target;
    cam->Render();
    auto texture = std::make_shared<engine::Texture2D>(textureWidth, textureHeight, engine::TextureFormat::RGBA32, false);
    texture->ReadPixels(*target);
    texture->Apply();
    cam->targetTexture = savedTarget;

    // Out of every camera's view at once; the object itself goes at the end of the frame.
    copy->SetActive(false);
    world.Destroy(copy);
    return texture;
}

std::shared_ptr<engine::Sprite> CameraImageConverter::GetSpriteForImage(const ScreenshotRequest& request) {
    std::shared_ptr<engine::Texture2D> texture = GetTexture2DInstant(request);
    if (!texture) return nullptr;
    return CreateSpriteFromTexture2D(std::move(texture));
}

std::shared_ptr<engine::Sprite> CameraImageConverter::CreateSpriteFromTexture2D(std::shared_ptr<engine::Texture2D> tex) {
    if (!tex) return nullptr;
    // Measured before tex is moved into the sprite, because the pointer is empty afterwards.
    const glm::vec4 rect(0.f, 0.f, static_cast<float>(tex->Width()), static_cast<float>(tex->Height()));
    return engine::Sprite::Create(std::move(tex), rect, glm::vec2(0.5f), 100.f);
}

void CameraImageConverter::ApplyTextureToMaterial(const std::shared_ptr<engine::Material>& targetMaterial,
                                                  std::shared_ptr<engine::Texture> texture) {
    if (!targetMaterial || !texture) return;
    targetMaterial->SetMainTexture(std::move(texture));
    // Materials with another shader get the texture but keep their own blend state.
    if (targetMaterial->shader != "Standard") return;
    targetMaterial->SetFloat("_Mode", 3.f);
    targetMaterial->SetInt("_SrcBlend", 5);
    targetMaterial->SetInt("_DstBlend", 10);
    // Blending, depth writes, keywords and queue are switched as a set; the alpha test and
    // premultiply keywords go off so that only the blend variant stays on.
    targetMaterial->SetInt("_ZWrite", 0);
    targetMaterial->DisableKeyword("_ALPHATEST_ON");
    targetMaterial->EnableKeyword("_ALPHABLEND_ON");
    targetMaterial->DisableKeyword("_ALPHAPREMULTIPLY_ON");
    targetMaterial->renderQueue = 3000;
}

void CameraImageConverter::AdaptCameraToObject(engine::Camera& cam, engine::GameObject& target) {
    cam.orthographic = true;
    cam.nearClipPlane = 0.02f;
    engine::Transform& camTransform = cam.GetTransform();
    // An interface element is measured by its rectangle instead of renderers. A 200 by 80
    // rectangle gives orthographicSize 50 and a far plane at 120. The fixed local position suits a
    // target at the origin of the camera's parent, where GetTexture2DInstant puts its copy.
    if (auto* rect = target.GetComponentInChildren<engine::RectTransform>(true)) {
        const float larger = std::max(rect->Rect().width, rect->Rect().height);
        cam.orthographicSize = larger / 4.f;
        cam.farClipPlane = larger / 2.f + 20.f;
        camTransform.SetLocalPosition(glm::vec3(0.f, 0.f, -10.f));
        camTransform.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        return;
    }
    const engine::BoundingBox bounds = CalculateObjectBounds(target);
    const glm::vec3 size = bounds.Size();
    // The largest side drives everything: at s = 2 the camera gets orthographicSize 1, stands 4
    // units from the centre along negative z and sees 6 units far.
    const float s = std::max({size.x, size.y, size.z});
    cam.orthographicSize = s / 2.f;
    cam.farClipPlane = 2.f * s + 2.f;
    camTransform.SetPosition(bounds.center - glm::vec3(0.f, 0.f, 2.f * s));
    // A zero-size object leaves the camera on its centre: nothing to look along.
    if (s > 0.f) camTransform.LookAt(bounds.center);
}

engine::BoundingBox CameraImageConverter::CalculateObjectBounds(const engine::GameObject& obj) {
    bool any = false;
    engine::BoundingBox bounds{obj.GetTransform().Position(), glm::vec3(0.f)};
    for (engine::Renderer* r : obj.GetComponentsInChildren<engine::Renderer>(false)) {
        if (!r->Enabled()) continue;
        if (!any) {
            // The first renderer replaces the starting box instead of growing it. Otherwise an
            // object at 0 whose mesh spans 5 to 6 would be measured as 0 to 6.
            bounds = r->Bounds();
            any = true;
        } else {
            bounds.Encapsulate(r->Bounds());
        }
    }
    return bounds;
}

}  // namespace game
