#pragma once
// A view onto content larger than itself: dragging (or the wheel) moves the
// content inside the viewport. normalizedPosition is (0, 0) at the bottom-left
// of the content and (1, 1) at the top-right. onValueChanged is raised in
// LateUpdate of any frame the content or view moved.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Handle<RectTransform> content;
    /// Defaults to this object's own rect.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back (Elastic).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.f;
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(glm::vec2 p);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }
    glm::vec2 Velocity() const { return _velocity; }
    void SetVelocity(glm::vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = glm::vec2(0.f); }
    bool IsDragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<ScrollRect>& t);

private:
    struct Bounds {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
        glm::vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* ViewRect() const;
    void UpdateBounds() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    void UpdateScrollbars(glm::vec2 offset);
    void UpdatePrevData();

    mutable Bounds _viewBounds;
    mutable Bounds _contentBounds;
    Bounds _prevViewBounds;
    Bounds _prevContentBounds;
    glm::vec2 _prevPosition{0.f};
    bool _hasPrev = false;
    glm::vec2 _velocity{0.f};
    glm::vec2 _pointerStartLocalCursor{0.f};
    glm::vec2 _contentStartPosition{0.f};
    bool _dragging = false;
    bool _scrolling = false;
    ListenerId _hListener;
    ListenerId _vListener;
    Handle<Scrollbar> _hListening;
    Handle<Scrollbar> _vListening;
};

}  // namespace engine
