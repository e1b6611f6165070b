#pragma once
// The world's interface service. Each frame, in the input-events phase
// (before Update): root canvases are fitted to the screen, layouts are
// computed, then the current event system turns pointer input into interface
// events. In the render phase canvases and layouts are brought up to date
// again for drawing. A canvas is fitted only when the screen, its scaler, or
// the canvas and its rect changed since its last fit. Components register
// here while enabled.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/world_system.hpp"

namespace engine {

class Canvas;
class Component;
class EventSystem;
class Graphic;
class GraphicRaycaster;
class ILayoutController;
class RectTransform;
class Transform;
class World;

class UiSystem final : public WorldSystem {
public:
    /// Used when the front end has not reported a screen size (headless runs).
    static inline const glm::vec2 kFallbackScreen{1920.f, 1080.f};

    /// `world` owns the system, so the reference never outlives it.
    explicit UiSystem(World& world) : _world(world) {}

    /// The world's screen size in pixels (kFallbackScreen when unknown).
    static glm::vec2 ScreenSizeOf(World& world);
    glm::vec2 ScreenSize() const { return ScreenSizeOf(_world); }

    void InputEvents(World& world) override;
    void Render(World& world) override;

    /// Fits every enabled canvas to the screen now, changed or not.
    void UpdateCanvases();
    /// Layout of every enabled layout group and size fitter (under `root` only, when given):
    /// widths first (sizes bottom-up, then placement top-down), then heights.
    void RunLayout(const RectTransform* root = nullptr);

    /// The event system that processes input: the first enabled one.
    EventSystem* CurrentEventSystem() const { return _eventSystems.empty() ? nullptr : _eventSystems.front(); }
    /// Makes `es` current (it must be enabled).
    void SetCurrentEventSystem(EventSystem& es);

    // Registries: components add themselves while enabled.
    void AddGraphic(Graphic& g);
    void RemoveGraphic(Graphic& g);
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void AddRaycaster(GraphicRaycaster& r);
    void RemoveRaycaster(GraphicRaycaster& r);
    void AddLayoutController(Component& c, ILayoutController& controller);
    void RemoveLayoutController(Component& c);
    void AddEventSystem(EventSystem& es);
    void RemoveEventSystem(EventSystem& es);

    /// Anything that changes which canvas, group or mask lies above a graphic.
    void StructureChanged() { ++_structure; }
    std::uint64_t StructureVersion() const { return _structure; }

    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    const std::vector<GraphicRaycaster*>& Raycasters() const { return _raycasters; }
    const std::vector<Graphic*>& Graphics() const { return _graphics; }
    /// The enabled graphics whose nearest canvas is `canvas`, in no particular order.
    const std::vector<Graphic*>& GraphicsOf(Canvas& canvas);

    /// Whether `a` draws after (on top of) `b`: a child after its parent, a later sibling
    /// (and everything under it) after an earlier one.
    static bool DrawsAfter(const Transform& a, const Transform& b);

private:
    void RebuildCanvasLists();
    /// changedOnly: only the canvases whose screen, scaler, canvas or rect changed since their last fit.
    void FitCanvases(bool changedOnly);

    struct LayoutEntry {
        Component* component;
        ILayoutController* controller;
    };
    World& _world;
    // Raw pointers: each component removes itself in OnDisable, which runs before it is destroyed.
    std::vector<Graphic*> _graphics;
    std::vector<Canvas*> _canvases;
    std::vector<GraphicRaycaster*> _raycasters;
    std::vector<LayoutEntry> _layout;
    std::vector<EventSystem*> _eventSystems;
    std::uint64_t _structure = 1;
    std::uint64_t _listsStamp = 0;
};

/// The world's interface system, added the first time anyone asks.
UiSystem& EnsureUiSystem(World& world);

}  // namespace engine
