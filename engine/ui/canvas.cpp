/*
 * Places root screen canvases and works out a canvas's root, sorting order and event camera. Fit
 * takes the scale factor from an active scaler, sizes the rect to the view divided by that factor,
 * and poses it in screen pixels or in front of the camera. It records what it read and the
 * versions it left behind, and FitIsCurrent compares these to tell whether another fit is needed.
 * Root status and the scaler are cached as well: version numbers renew the first, ScalerChanged or
 * a lost handle the second.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>
#include <typeinfo>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
// Canvases that are disabled or about to be destroyed are passed over, so they neither make a
// canvas below them nested nor act as its root.
Canvas* EnabledCanvasOn(const GameObject& go) {
    for (const auto& c : go.Components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get());
            canvas && canvas->IsActiveAndEnabled() && !canvas->IsDestroyPending())
            return canvas;
    return nullptr;
}

void SetScaleIfChanged(Transform& t, glm::vec3 s) {
    if (t.LocalScale() != s) t.SetLocalScale(s);
}

// Rounding in the pose maths must not re-place the canvas (and bump every child) each frame.
bool Near(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x < 1e-4f && d.y < 1e-4f && d.z < 1e-4f;
}
// q and -q are the same rotation, so the sign of the dot product is dropped.
bool Near(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-7f; }
}  // namespace

RectTransform& Canvas::GetRectTransform() const { return *GetGameObject().ReplaceTransform<RectTransform>(); }

void Canvas::Awake() { GetGameObject().ReplaceTransform<RectTransform>(); }

void Canvas::OnEnable() {
    UiSystem& ui = EnsureUiSystem(GetWorld());
    ui.AddCanvas(*this);
    // Must come before the fit, which would otherwise use the scaler remembered from before.
    _scalerKnown = false;
    Fit(ui.ScreenSize(), ui.StructureVersion());
}

void Canvas::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

// A canvas that is not active only stores the mode; OnEnable fits it later.
void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    if (IsActiveAndEnabled()) UpdateForScreen(UiSystem::ScreenSizeOf(GetWorld()));
}

void Canvas::SetScaleFactor(float f) {
    // Fit divides the view by this factor, so zero and below are refused and the old value stays.
    // An active scaler with a positive factor overwrites it at the next fit.
    if (f <= 0.f) {
        LogError("A canvas scale factor must be positive (got {} on '{}')", f, Name());
        return;
    }
    _scaleFactor = f;
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (EnabledCanvasOn(t->GetGameObject())) return false;
    return true;
}

// The walk goes on to the top instead of stopping at the first match: for A above B above C, all
// enabled, C gets A.
Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = EnabledCanvasOn(t->GetGameObject())) root = c;
    return root;
}

int Canvas::SortingOrder() const {
    if (_overrideSorting) return _sortingOrder;
    return RootCanvas()->_sortingOrder;
}

Camera* Canvas::WorldCamera() const { return _worldCamera.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { _worldCamera = camera; }

Camera* Canvas::EventCamera() const {
    if (_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    // A camera canvas without a camera behaves as an overlay.
    return _worldCamera.Get();
}

// Structure 0 forces a fresh walk up the parents, and the fit it records does not match a later
// check against a non-zero version.
void Canvas::UpdateForScreen(glm::vec2 screen) { Fit(screen, 0); }

// Awake made the transform a rect transform, but a scene may swap it back to a
// plain one: the exact type check is cheap, the cast search is the fallback.
RectTransform& Canvas::Rect() const {
    Transform& t = GetTransform();
    if (typeid(t) == typeid(RectTransform)) return static_cast<RectTransform&>(t);
    return GetRectTransform();
}

CanvasScaler* Canvas::ActiveScaler() {
    CanvasScaler* scaler = _scaler.Get();
    // "No scaler" is remembered too, so a canvas without one does not search each time. _hadScaler
    // tells that case from a handle whose scaler has since gone. A disabled scaler stays cached
    // but is reported as none.
    if (!_scalerKnown || (_hadScaler && !scaler)) {
        scaler = GetComponent<CanvasScaler>();
        _scaler = scaler;
        _hadScaler = scaler != nullptr;
        _scalerKnown = true;
    }
    return scaler && scaler->IsActiveAndEnabled() ? scaler : nullptr;
}

// A canvas stops being a root when a canvas above it is enabled (the structure
// version moves) or when it, or anything above it, is reparented (its transform
// version moves).
bool Canvas::IsRootFor(std::uint64_t structure) {
    const std::uint64_t version = GetTransform().Version();
    if (structure == 0 || structure != _rootStructure || version != _rootTransformVersion) {
        _isRoot = IsRootCanvas();
        _rootStructure = structure;
        _rootTransformVersion = version;
    }
    return _isRoot;
}

bool Canvas::FitIsCurrent(glm::vec2 screen, std::uint64_t structure) {
    if (!_fit.valid || _fit.structure != structure || _fit.renderMode != _renderMode) return false;
    // A canvas with nothing to place can only become a root screen canvas through a mode,
    // structure or parent change; the first two were checked above.
    if (!_fit.placed) return GetTransform().Version() == _fit.transformVersion;
    if (EventCamera()) return false;
    if (_fit.screen != screen || _fit.scaleFactor != _scaleFactor) return false;
    const CanvasScaler* scaler = ActiveScaler();
    if ((scaler != nullptr) != _fit.scaled) return false;
    if (scaler && !(scaler->CurrentInputs() == _fit.scaler)) return false;
    const RectTransform& rt = Rect();
    // These were stored after Fit's own writes, so a difference means something else moved or
    // resized the rect.
    return rt.Version() == _fit.transformVersion && rt.RectVersion() == _fit.rectVersion;
}

void Canvas::Fit(glm::vec2 screen, std::uint64_t structure) {
    _fit.valid = true;
    _fit.structure = structure;
    _fit.renderMode = _renderMode;
    _fit.screen = screen;
    _fit.placed = IsRootFor(structure) && _renderMode != RenderMode::WorldSpace;
    if (!_fit.placed) {
        _fit.transformVersion = GetTransform().Version();
        return;
    }
    Camera* cam = EventCamera();
    // A camera canvas covers its camera's viewport.
    const glm::vec2 view = cam ? glm::vec2(cam->PixelRect().z, cam->PixelRect().w) : screen;
    const CanvasScaler* scaler = ActiveScaler();
    if (scaler) {
        // The factor is computed again only when the view or a scaler field changed.
        const CanvasScaler::Inputs inputs = scaler->CurrentInputs();
        // _fit.scaled still describes the previous fit here, so a scaler that has just come into
        // use is computed afresh. It is updated only after this block.
        if (!_fit.scaled || !(inputs == _fit.scaler) || view != _fit.scalerView) {
            _fit.scaler = inputs;
            _fit.scalerView = view;
            _fit.scalerFactor = scaler->ComputeScaleFactor(view);
        }
        // A factor of zero or below would break the division by s, so the canvas keeps its last
        // one.
        if (_fit.scalerFactor > 0.f) _scaleFactor = _fit.scalerFactor;
        _referencePixelsPerUnit = scaler->referencePixelsPerUnit;
    }
    _fit.scaled = scaler != nullptr;
    RectTransform& rt = Rect();
    const float s = _scaleFactor;
    rt.SetAnchorMin(glm::vec2(0.f));
    rt.SetAnchorMax(glm::vec2(0.f));
    rt.SetPivot(glm::vec2(0.5f));
    // With both anchors on one point the size delta is the full size. A 1600x1200 view at factor 2
    // gives an 800x600 rect, scaled back up by 2 and centred on (800, 600).
    rt.SetSizeDelta(view / s);
    glm::vec3 pos(view * 0.5f, 0.f);
    glm::quat rot(1.f, 0.f, 0.f, 0.f);
    float scale = s;
    if (cam) {
        // In front of the camera, facing the same way, scaled so the rect fills the view.
        const Transform& ct = cam->GetTransform();
        pos = ct.Position() + ct.Forward() * _planeDistance;
        rot = ct.Rotation();
        const float worldHeight = ui_camera::ViewHeightAt(cam, _planeDistance, view);
        // The rect is view.y / s units tall and must span worldHeight. With a 600 pixel view, s =
        // 2 and a world height of 6, that is 6 / 300 = 0.02. An empty view falls back to 1 to
        // avoid dividing by zero.
        scale = view.y > 0.f ? worldHeight / (view.y / s) : 1.f;
    }
    SetScaleIfChanged(rt, glm::vec3(scale));
    if (!Near(rt.Rotation(), rot)) rt.SetRotation(rot);
    if (!Near(rt.Position(), pos)) rt.SetPosition(pos);
    // Read after the writes above, so that Fit's own changes do not make the next check fail.
    _fit.scaleFactor = _scaleFactor;
    _fit.transformVersion = rt.Version();
    _fit.rectVersion = rt.RectVersion();
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::_renderMode);
    t.Field("sortingOrder", &Canvas::_sortingOrder);
    t.Field("overrideSorting", &Canvas::_overrideSorting);
    t.Field("scaleFactor", &Canvas::_scaleFactor);
    t.Field("referencePixelsPerUnit", &Canvas::_referencePixelsPerUnit);
    t.Field("planeDistance", &Canvas::_planeDistance);
    t.Field("worldCamera", &Canvas::_worldCamera);
}

}  // namespace engine
