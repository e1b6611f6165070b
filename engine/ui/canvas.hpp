#pragma once
// The root of an interface tree. An overlay canvas covers the screen: its
// world space is screen pixels (origin bottom-left, y up, z 0), its rect is
// the screen divided by the scale factor and its local scale is that factor.
// A camera canvas sits in front of its camera; a world-space canvas is placed
// like any object and reached through its camera's rays. A canvas under
// another canvas (nested) draws in its parent's order unless overrideSorting.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/canvas_scaler.hpp"

namespace engine {

class Camera;
class Graphic;
class RectTransform;
class UiSystem;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    /// Higher draws later (on top) and is hit first.
    int SortingOrder() const;
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool v) { _overrideSorting = v; }
    /// Canvas units to pixels. Driven by a CanvasScaler when there is one.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float f);
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float v) { _referencePixelsPerUnit = v; }
    /// Camera canvases: distance of the canvas plane from the camera.
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }
    /// The camera of a camera or world-space canvas (a render camera component); may be none.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    /// The camera events are cast from: none for overlay canvases (and when unset).
    Camera* EventCamera() const;

    bool IsRootCanvas() const;
    /// The top canvas above this one (itself for a root canvas).
    Canvas* RootCanvas() const;
    RectTransform& GetRectTransform() const;

    /// Places the root rect for the screen (overlay and camera canvases). The UI
    /// system does it in its input and render passes whenever the screen, the
    /// scaler or the canvas changed since; enabling a canvas does it at once.
    void UpdateForScreen(glm::vec2 screenSize);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Canvas>& t);

private:
    friend class UiSystem;
    friend class CanvasScaler;

    // What the last fit read and left, so that a fit with nothing changed is skipped.
    struct FitState {
        bool valid = false;
        bool placed = false;  // a root screen canvas; the others have nothing to place
        RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
        std::uint64_t structure = 0;
        glm::vec2 screen{0.f};
        bool scaled = false;
        CanvasScaler::Inputs scaler;
        glm::vec2 scalerView{0.f};
        float scalerFactor = 0.f;  // the scaler's factor for scalerView and scaler
        float scaleFactor = 0.f;   // the factor the rect was placed with
        std::uint64_t transformVersion = 0;
        std::uint64_t rectVersion = 0;
    };

    /// `structure` is the UI system's structure version (0 when unknown).
    void Fit(glm::vec2 screen, std::uint64_t structure);
    /// Whether Fit would change nothing now. Camera canvases follow their camera, so never.
    bool FitIsCurrent(glm::vec2 screen, std::uint64_t structure);
    bool IsRootFor(std::uint64_t structure);
    CanvasScaler* ActiveScaler();
    RectTransform& Rect() const;
    void ScalerChanged() { _scalerKnown = false; }
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.f;
    float _referencePixelsPerUnit = 100.f;
    float _planeDistance = 100.f;
    Handle<Camera> _worldCamera;
    // Filled by the UI system from its registry: the enabled graphics whose nearest canvas this is.
    std::vector<Graphic*> _graphics;
    // The scaler on this object, looked up again only after a scaler came, went or changed state.
    Handle<CanvasScaler> _scaler;
    bool _scalerKnown = false;
    bool _hadScaler = false;
    // Root or nested, as of this structure version and transform version.
    bool _isRoot = true;
    std::uint64_t _rootStructure = 0;
    std::uint64_t _rootTransformVersion = 0;
    FitState _fit;
};

}  // namespace engine
