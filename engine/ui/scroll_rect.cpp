/*
 * Moves a content rect inside a view rect in response to drags, the wheel, scrollbars and leftover
 * velocity. Input handlers and setters place the content at once; LateUpdate then springs it back
 * or lets it coast, and reports changes. The calculations rest on two cached boxes, view and
 * content, both in the view's local space, so UpdateBounds must run after anything moves and
 * before the boxes are read. Scrollbars feed positions in through listeners and are written back
 * without notification, which keeps the two from calling each other in a loop.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/smooth_damp.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/scrollbar.hpp"

namespace engine {

namespace {
// How far content may follow the pointer past its edge. The result keeps the sign of the overshoot
// and approaches viewSize without reaching it: an overshoot of 100 in a view of 200 gives about
// 43, and one of 200 gives about 71. An empty view gives 0, which also avoids dividing by zero.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    const float sign = overStretching < 0.f ? -1.f : 1.f;
    return (1.f - (1.f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.f))) * viewSize * sign;
}

}  // namespace

void ScrollRect::Awake() { GetGameObject().ReplaceTransform<RectTransform>(); }

void ScrollRect::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        _hListener = h->onValueChanged.AddListener(this, &ScrollRect::SetHorizontalNormalizedPosition);
        // The scrollbar actually subscribed to is remembered, so OnDisable unsubscribes from that
        // one even if the public handle has been changed since.
        _hListening = h;
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        _vListener = v->onValueChanged.AddListener(this, &ScrollRect::SetVerticalNormalizedPosition);
        _vListening = v;
    }
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = _hListening.Get()) h->onValueChanged.RemoveListener(_hListener);
    if (Scrollbar* v = _vListening.Get()) v->onValueChanged.RemoveListener(_vListener);
    _hListening.Reset();
    _vListening.Reset();
    // Dropping the drag and velocity here keeps a re-enabled view from resuming an old movement.
    _dragging = false;
    _scrolling = false;
    _velocity = glm::vec2(0.f);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetGameObject().ReplaceTransform<RectTransform>();
}

// Refreshes both cached boxes. It is const, and the boxes mutable, so that the position getters
// can call it. Without content the content box becomes zero-sized at the origin.
void ScrollRect::UpdateBounds() const {
    RectTransform* view = ViewRect();
    const UiRect vr = view->Rect();
    _viewBounds = {vr.Min(), vr.Max()};
    RectTransform* c = content.Get();
    if (!c) {
        _contentBounds = {};
        return;
    }
    // Goes from content space through world space into view space, so the content may sit at any
    // depth below the view.
    const glm::mat4 toView = view->WorldToLocalMatrix() * c->LocalToWorldMatrix();
    // Starting from inverted extremes lets the first corner set both ends; taking all corners
    // gives an axis-aligned box even for rotated content.
    glm::vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : c->GetLocalCorners()) {
        const glm::vec2 p(toView * glm::vec4(corner, 1.f));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Content smaller than the view counts as the view's size, placed by its pivot.
    glm::vec2 size = mx - mn;
    glm::vec2 centre = (mn + mx) * 0.5f;
    const glm::vec2 excess = _viewBounds.Size() - size;
    const glm::vec2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.f) {
            // Grows the box away from the pivot. With a view of 0..100 and content at 40..100 with
            // pivot 1, the excess is 40, the centre moves from 70 to 50, and the box becomes
            // 0..100, so top-aligned content counts as in place.
            centre[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = _viewBounds.Size()[axis];
        }
    }
    _contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// The correction that closes any gap between view and content edges once the content has moved by
// delta; zero means no gap. With a view of 0..100 and content of 0..300, a delta of 20 puts the
// left edge at 20 and returns -20. As UpdateBounds makes the content at least as large as the
// view, only one end of an axis can show a gap. Axes that do not scroll get no correction.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.f);
    if (movementType == MovementType::Unrestricted) return offset;
    glm::vec2 mn = _contentBounds.min;
    glm::vec2 mx = _contentBounds.max;
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        const float maxOffset = _viewBounds.max.x - mx.x;
        const float minOffset = _viewBounds.min.x - mn.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        const float maxOffset = _viewBounds.max.y - mx.y;
        const float minOffset = _viewBounds.min.y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Axes that do not scroll keep their current coordinate whatever the caller asks for. The boxes
// are refreshed only when the content really moves.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const glm::vec2 current = c->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::HorizontalNormalizedPosition() const {
    UpdateBounds();
    // The hidden length is the range that position 0..1 spans. With a view of 0..100 and content
    // at -50..250, 200 is hidden and the position is 50 / 200 = 0.25.
    const float hidden = _contentBounds.Size().x - _viewBounds.Size().x;
    // With nothing to scroll the division would be meaningless, so the answer is one end or the
    // other.
    if (hidden <= 0.0001f) return _viewBounds.min.x > _contentBounds.min.x ? 1.f : 0.f;
    return (_viewBounds.min.x - _contentBounds.min.x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() const {
    UpdateBounds();
    const float hidden = _contentBounds.Size().y - _viewBounds.Size().y;
    if (hidden <= 0.0001f) return _viewBounds.min.y > _contentBounds.min.y ? 1.f : 0.f;
    return (_viewBounds.min.y - _contentBounds.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedPositionOnAxis(p.x, 0);
    SetNormalizedPositionOnAxis(p.y, 1);
}

// The inverse of the normalized getters: finds where the content's lower edge must lie and shifts
// the content by the difference. For a view of 0..100 with 200 hidden, 0.25 puts that edge at -50.
// The value is not clamped, so one outside 0..1 moves the content past its edge.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    const float contentMin = _viewBounds.min[axis] - value * hidden;
    glm::vec3 lp = c->LocalPosition();
    const float next = lp[axis] + contentMin - _contentBounds.min[axis];
    // Ignoring tiny moves keeps rounding noise from cancelling the velocity; a real jump does
    // cancel it, so coasting does not carry on from the new place.
    if (std::abs(lp[axis] - next) > 0.01f) {
        lp[axis] = next;
        c->SetLocalPosition(lp);
        _velocity[axis] = 0.f;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // Pressing on coasting content stops it, even if no drag follows.
    _velocity = glm::vec2(0.f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !content.Get()) return;
    UpdateBounds();
    // The conversion leaves its output alone when it fails, so the start point needs a defined
    // value first.
    _pointerStartLocalCursor = glm::vec2(0.f);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position,
                                                             eventData.PressEventCamera(), _pointerStartLocalCursor);
    _contentStartPosition = content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != InputButton::Left || !IsActiveAndEnabled() || !content.Get()) return;
    glm::vec2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position,
                                                                  eventData.PressEventCamera(), localCursor))
        return;
    UpdateBounds();
    // Measured from where the drag began, not from the last event, so errors do not build up and
    // the content stays under the pointer.
    glm::vec2 position = _contentStartPosition + (localCursor - _pointerStartLocalCursor);
    const glm::vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // Adding the offset has put the content exactly at its edge; Elastic gives part of the
    // overshoot back. In a view of 200, an offset of -100 leaves the content about 43 past the
    // edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0.f) position.x -= RubberDelta(offset.x, _viewBounds.Size().x);
        if (offset.y != 0.f) position.y -= RubberDelta(offset.y, _viewBounds.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content.Get()) return;
    UpdateBounds();
    glm::vec2 delta = eventData.scrollDelta;
    // A wheel turned away from the player reads positive and should bring the top into view.
    delta.y *= -1.f;
    // With a single scrolling axis, the stronger wheel direction drives it, so a sideways wheel
    // also moves a vertical list.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.f;
    }
    if (eventData.IsScrolling()) _scrolling = true;
    glm::vec2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is corrected at once; Elastic may overshoot here and is pulled back in
    // LateUpdate.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float dt = GetWorld().Time().unscaledDeltaTime;
    // Needed even during a drag, since the scrollbars shrink by this overshoot.
    glm::vec2 offset = CalculateOffset(glm::vec2(0.f));
    if (dt > 0.f) {
        if (!_dragging && (offset != glm::vec2(0.f) || _velocity != glm::vec2(0.f))) {
            glm::vec2 position = c->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                    float speed = _velocity[axis];
                    // Wheel input in this frame makes the spring three times slower, so it fights
                    // the wheel less.
                    const float smoothTime = _scrolling ? elasticity * 3.f : elasticity;
                    position[axis] = engine::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime, dt);
                    if (std::abs(speed) < 1.f) speed = 0.f;
                    _velocity[axis] = speed;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of frame rate: at 0.135,
                    // two half-second steps of about 0.367 each leave the same speed as one full
                    // second.
                    _velocity[axis] *= std::pow(decelerationRate, dt);
                    if (std::abs(_velocity[axis]) < 1.f) _velocity[axis] = 0.f;
                    position[axis] += _velocity[axis] * dt;
                } else {
                    _velocity[axis] = 0.f;
                }
            }
            if (movementType == MovementType::Clamped) {
                // Coasting may have run past an edge in this step, so the new position is
                // corrected before it is applied.
                offset = CalculateOffset(position - c->AnchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (_dragging && inertia) {
            // Tracks the drag speed for the coast after release. The blend smooths jitter: at dt =
            // 0.02 a fifth of the difference is taken per frame. It needs _prevPosition from the
            // last snapshot, so it must run before UpdatePrevData.
            const glm::vec2 newVelocity = (c->AnchoredPosition() - _prevPosition) / dt;
            _velocity += (newVelocity - _velocity) * std::min(1.f, dt * 10.f);
        }
    }
    // Compares with the last snapshot, so moves made by other code are reported too. The first
    // pass always reports.
    if (!_hasPrev || _viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        c->AnchoredPosition() != _prevPosition) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(NormalizedPosition());
        UpdatePrevData();
    }
    _scrolling = false;
}

// An overstretched view shortens the handle: with a view of 100, content of 400 and an offset of
// 20, the size is 80 / 400 = 0.2 instead of 0.25. Setting the value silently matters, because a
// notification would come back through our own listener and could reset the velocity.
void ScrollRect::UpdateScrollbars(glm::vec2 offset) {
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        const float cs = _contentBounds.Size().x;
        h->SetSize(cs > 0.f ? std::clamp((_viewBounds.Size().x - std::abs(offset.x)) / cs, 0.f, 1.f) : 1.f);
        h->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        const float cs = _contentBounds.Size().y;
        v->SetSize(cs > 0.f ? std::clamp((_viewBounds.Size().y - std::abs(offset.y)) / cs, 0.f, 1.f) : 1.f);
        v->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.Get()) _prevPosition = c->AnchoredPosition();
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    _hasPrev = true;
}

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("elasticity", &ScrollRect::elasticity);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    t.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    t.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    t.Field("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace engine
