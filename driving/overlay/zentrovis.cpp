/*
 * Draws a dot on a canvas rect for each live waypoint marker that the camera sees. Each LateUpdate
 * drops pairs whose marker is gone, hides the dots of disabled ones, then projects the rest
 * through the chosen camera, or the world's main one, and moves their dots. While enabled, it also
 * listens to the tutorial hook, which switches marker components on and off; the next update shows
 * the effect.
 */
#include "driving/overlay/zentrovis.hpp"

#include <algorithm>

#include "driving/overlay/minimap_renderer.hpp"
#include "driving/overlay/waypoint_world_marker.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "orders/tutorial/tutorial_hooks.hpp"

namespace game {

void Zentrovis::Describe(engine::TypeBuilder<Zentrovis>& t) { t.Field("mainCamera", &Zentrovis::mainCamera); }

void Zentrovis::OnEnable() { TutorialHooks::WaypointMarker().Add(this, &Zentrovis::OnTutorialMarker); }

void Zentrovis::OnDisable() { TutorialHooks::WaypointMarker().Remove(this, &Zentrovis::OnTutorialMarker); }

void Zentrovis::OnTutorialMarker(engine::GameObject& target, bool enabled) {
    // A target without a marker component is ignored.
    if (WaypointWorldMarker* marker = target.GetComponent<WaypointWorldMarker>()) marker->SetEnabled(enabled);
}

void Zentrovis::SetMainCamera(engine::Camera* camera) {
    // The field is set before the event goes out, so listeners that read it see the new camera.
    mainCamera = camera;
    OnCameraChanged.Raise(camera);
}

engine::Camera* Zentrovis::ProjectingCamera() const {
    // A chosen camera that is gone or switched off is passed over but stays stored, so it is used
    // again once it is enabled.
    if (engine::Camera* cam = mainCamera.Get(); cam && cam->IsActiveAndEnabled()) return cam;
    return engine::Camera::Main(GetWorld());
}

engine::GameObject* Zentrovis::MarkerOf(const WaypointWorldMarker& marker) const {
    for (const auto& [m, go] : _markers) {
        if (m.Get() == &marker) {
            engine::GameObject* g = go.Get();
            return g && g->ActiveSelf() ? g : nullptr;
        }
    }
    return nullptr;
}

void Zentrovis::LateUpdate() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (!rect) return;
    // Must come before the loop below, which uses each marker without testing its handle.
    std::erase_if(_markers, [&](auto& entry) {
        if (entry.first) return false;
        if (engine::GameObject* go = entry.second.Get()) GetWorld().Destroy(go);
        return true;
    });
    for (auto& [marker, go] : _markers) {
        if (engine::GameObject* g = go.Get(); g && !marker->IsActiveAndEnabled()) g->SetActive(false);
    }
    const engine::Camera* camera = ProjectingCamera();
    for (WaypointWorldMarker* marker : WaypointWorldMarker::Live()) {
        auto it = std::find_if(_markers.begin(), _markers.end(), [&](auto& e) { return e.first.Get() == marker; });
        if (it == _markers.end()) it = _markers.insert(_markers.end(), {engine::Handle<WaypointWorldMarker>(marker), nullptr});
        if (!it->second) it->second = MinimapRenderer::MakeDot(GetWorld(), *rect, "Waypoint Marker");
        engine::GameObject* go = it->second.Get();
        bool shown = false;
        glm::vec2 local(0.0f);
        // With no camera at all, shown stays false and every marker is hidden.
        if (camera) {
            const glm::vec3 screen = camera->WorldToScreenPoint(marker->WorldPoint());
            const glm::vec4 px = camera->PixelRect();
            // The depth test comes first because a point behind the camera can still project to a
            // position within the screen. PixelRect holds x, y, width and height, so px.x + px.z
            // is the right edge. The last call fills local, and runs only when the other tests
            // pass.
            shown = screen.z > 0.0f && screen.x >= px.x && screen.x <= px.x + px.z && screen.y >= px.y &&
                    screen.y <= px.y + px.w &&
                    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {screen.x, screen.y},
                                                                                     nullptr, local);
        }
        go->SetActive(shown);
        if (!shown) continue;
        auto* rt = static_cast<engine::RectTransform*>(&go->GetTransform());
        rt->SetSizeDelta({marker->size, marker->size});
        // The dot is anchored at the rect's middle, while local is measured from the rect's pivot,
        // so the centre is subtracted.
        rt->SetAnchoredPosition(local - rect->Rect().Center());
        go->GetComponent<engine::Image>()->color = marker->color;
    }
}

}  // namespace game
