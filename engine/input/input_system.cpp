/*
 * Queues input events and turns them into a stable per-frame snapshot. The On and Set feed methods
 * only append to the queue; BeginFrame clears last frame's edges and deltas, applies events in
 * order through Apply, then moves the smoothed key axes. An Apply that returns false stops the
 * frame's intake, leaving that event first in line for the next one. Mouse buttons are stored as
 * keys, so they share key state and edge rules. The Get methods read the snapshot and change
 * nothing but the flags that limit repeated errors.
 */
#include "engine/input/input_system.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/log.hpp"

namespace engine {
namespace {

enum class AxisKind { Keys, MouseX, MouseY, Wheel };

// One row of the built-in axis table. The key fields matter only for AxisKind::Keys; mouse and
// wheel rows leave them value-initialized.
struct AxisDef {
    std::string_view name;
    AxisKind kind;
    Key positive, altPositive, negative, altNegative;
};

// Key axes come first so their index doubles as the smoothing slot.
constexpr AxisDef kAxes[] = {
    {"Horizontal", AxisKind::Keys, Key::RightArrow, Key::D, Key::LeftArrow, Key::A},
    {"Vertical", AxisKind::Keys, Key::UpArrow, Key::W, Key::DownArrow, Key::S},
    {"Mouse X", AxisKind::MouseX, {}, {}, {}, {}},
    {"Mouse Y", AxisKind::MouseY, {}, {}, {}, {}},
    {"Mouse ScrollWheel", AxisKind::Wheel, {}, {}, {}, {}},
};
// Must match the number of Keys rows at the head of kAxes and must not exceed the size of
// _keyAxisValues, which is indexed by the same number.
constexpr int kKeyAxisCount = 2;

// Lands exactly on the target once it is within one step, so the value neither overshoots nor
// jitters: from 0.98 towards 1 with a step of 0.05 it returns 1.
float MoveTowards(float value, float target, float maxStep) {
    if (std::abs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

bool IsLifted(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

void InputSystem::BeginFrame(float unscaledDelta) {
    // A NaN, infinite or negative delta counts as zero; otherwise one bad frame could spoil _time
    // and the smoothed axes for good or run them backwards.
    const float dt = std::isfinite(unscaledDelta) ? std::max(unscaledDelta, 0.0f) : 0.0f;
    ++_frameCount;
    _time += dt;

    // Edges last a single frame. They have to be cleared before the queue is applied, because
    // ApplyButton reads them to detect a second transition.
    for (ButtonState& k : _keys) k.down = k.up = false;
    for (auto& [name, b] : _virtualButtons) b.down = b.up = false;
    _mouseDelta = glm::vec2(0.0f);
    _scrollDelta = glm::vec2(0.0f);
    _inputString.clear();
    // A lifted touch stays listed for the frame in which it ended and is dropped here, ahead of
    // the new events, so the same finger id can begin afresh.
    std::erase_if(_touches, [](const Touch& t) { return IsLifted(t.phase); });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    size_t applied = 0;
    while (applied < _queue.size() && Apply(_queue[applied])) ++applied;
    // Only the applied events go. The refused one is retried first next frame, when the flags that
    // blocked it have been reset, so the queue cannot get stuck on it.
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(applied));

    // Runs after the events so that a key pressed in this frame already moves its axis.
    UpdateKeyAxes(dt);
}

// Only keys, virtual buttons and touches can refuse an event. The other kinds overwrite a value or
// add to this frame's total, so any number of them fit in one frame.
bool InputSystem::Apply(const Event& event) {
    if (const auto* k = std::get_if<KeyEvent>(&event)) return ApplyKey(*k);
    if (const auto* t = std::get_if<TouchEvent>(&event)) return ApplyTouch(*t);
    if (const auto* v = std::get_if<VirtualButtonEvent>(&event)) return ApplyVirtualButton(*v);
    if (const auto* m = std::get_if<MouseMoveEvent>(&event)) {
        _mousePosition = m->position;
        _mouseDelta += m->delta;
    } else if (const auto* w = std::get_if<WheelEvent>(&event)) {
        _scrollDelta += w->delta;
    } else if (const auto* text = std::get_if<TextEvent>(&event)) {
        _inputString += text->text;
    } else if (const auto* s = std::get_if<ScreenEvent>(&event)) {
        _screenSize = s->size;
    } else if (const auto* stick = std::get_if<VirtualStickEvent>(&event)) {
        _virtualSticks[stick->name] = stick->value;
    } else if (const auto* axis = std::get_if<VirtualAxisEvent>(&event)) {
        _virtualAxes[axis->name] = axis->value;
    }
    return true;
}

// One transition per frame: a second one for the same button waits for the next frame.
bool InputSystem::ApplyButton(ButtonState& s, bool down) {
    if (down) {
        if (s.held) return true;  // auto-repeat
        if (s.up) return false;
        s.held = s.down = true;
    } else {
        // A release without a press is consumed and makes no edge.
        if (!s.held) return true;
        if (s.down) return false;
        s.held = false;
        s.up = true;
    }
    return true;
}

bool InputSystem::ApplyKey(const KeyEvent& e) {
    // Keys beyond the table are consumed too; returning false would block every event behind them.
    if (static_cast<int>(e.key) >= kKeyCount) return true;
    return ApplyButton(_keys[static_cast<size_t>(e.key)], e.down);
}

// The first event for a name creates its entry, released by default.
bool InputSystem::ApplyVirtualButton(const VirtualButtonEvent& e) { return ApplyButton(_virtualButtons[e.name], e.down); }

bool InputSystem::ApplyTouch(const TouchEvent& e) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });

    if (e.phase == TouchPhase::Began && it == _touches.end()) {
        Touch t;
        t.fingerId = e.fingerId;
        t.position = e.position;
        t.phase = TouchPhase::Began;
        t.tapCount = 1;
        // _time advances only in BeginFrame, so the gap is measured between frames. If a tap with
        // count 1 ended at 10.0 s, a touch 30 pixels away at 10.3 s starts with count 2; one at
        // 10.6 s starts again at 1.
        if (_lastTap && _time - _lastTap->time <= kMultiTapSeconds &&
            glm::distance(_lastTap->position, e.position) <= kMultiTapPixels) {
            t.tapCount = _lastTap->count + 1;
        }
        _touches.push_back(t);
        return true;
    }
    if (it == _touches.end()) return true;  // moved or lifted a finger we never saw go down
    Touch& t = *it;
    // The finger lifted this frame: whatever comes next for it belongs to a new touch next frame.
    if (IsLifted(t.phase)) return false;

    switch (e.phase) {
        case TouchPhase::Began:
            // A repeated begin within the frame the touch began is taken as a move without a
            // warning.
            if (t.phase != TouchPhase::Began) {
                LogWarning("input: finger {} began again while down; treated as a move", e.fingerId);
            }
            [[fallthrough]];
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Steps add up over the frame: moving x from 10 to 14 and then to 17 leaves a delta of
            // 7.
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            // Began is kept even if the finger also moves, so game code does not miss the start of
            // the touch.
            if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f)) t.phase = TouchPhase::Moved;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // The end waits a frame so that Began is visible first.
            if (t.phase == TouchPhase::Began) return false;
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            t.phase = e.phase;
            // A cancelled touch is not recorded as a tap; whatever tap was stored before it
            // remains.
            if (e.phase == TouchPhase::Ended) _lastTap = LastTap{_time, t.position, t.tapCount};
            return true;
    }
    return true;
}

// With a rate of 3 per second and dt of 0.1 the step is 0.3, so a held key takes its axis through
// 0.3, 0.6 and 0.9 to 1. Releasing it walks the value back the same way.
void InputSystem::UpdateKeyAxes(float dt) {
    for (int i = 0; i < kKeyAxisCount; ++i) {
        float& value = _keyAxisValues[static_cast<size_t>(i)];
        const float target = KeyAxisRaw(i);
        if (target != 0.0f) {
            // Reversing direction snaps through zero instead of gliding back.
            if (value * target < 0.0f) value = 0.0f;
            value = MoveTowards(value, target, kKeyAxisSensitivity * dt);
        } else {
            value = MoveTowards(value, 0.0f, kKeyAxisGravity * dt);
        }
    }
}

// Holding both sides gives 0, the same as holding neither, so the smoothed axis then glides back
// to zero.
float InputSystem::KeyAxisRaw(int axis) const {
    const AxisDef& a = kAxes[axis];
    const bool positive = GetKey(a.positive) || GetKey(a.altPositive);
    const bool negative = GetKey(a.negative) || GetKey(a.altNegative);
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

int InputSystem::BuiltInAxis(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kAxes)); ++i) {
        if (kAxes[i].name == name) return i;
    }
    return -1;
}

// A set virtual axis wins over a built-in one of the same name. After clearing, its entry remains
// without a value, so the lookup falls through to the built-in axis, if there is one.
float InputSystem::ReadAxis(std::string_view name, bool raw) const {
    if (auto v = _virtualAxes.find(name); v != _virtualAxes.end()) {
        if (v->second) return *v->second;
    }
    const int axis = BuiltInAxis(name);
    if (axis < 0) {
        // A cleared name with no built-in axis is still known, so it reads 0 without an error.
        if (_virtualAxes.contains(name)) return 0.0f;
        if (_reportedAxes.insert(std::string(name)).second) LogError("input: unknown axis '{}'", name);
        return 0.0f;
    }
    switch (kAxes[axis].kind) {
        // The axis index is a valid smoothing slot only because the Keys rows lead the table. The
        // raw flag makes no difference to the mouse and wheel cases.
        case AxisKind::Keys: return raw ? KeyAxisRaw(axis) : _keyAxisValues[static_cast<size_t>(axis)];
        case AxisKind::MouseX: return _mouseDelta.x * kMouseAxisScale;
        case AxisKind::MouseY: return _mouseDelta.y * kMouseAxisScale;
        case AxisKind::Wheel: return _scrollDelta.y * kMouseAxisScale;
    }
    return 0.0f;
}

float InputSystem::GetAxis(std::string_view name) const { return ReadAxis(name, false); }
float InputSystem::GetAxisRaw(std::string_view name) const { return ReadAxis(name, true); }

void InputSystem::OnKeyDown(Key key) { _queue.emplace_back(KeyEvent{key, true}); }
void InputSystem::OnKeyUp(Key key) { _queue.emplace_back(KeyEvent{key, false}); }

void InputSystem::OnMouseButton(int button, bool down) {
    const std::optional<Key> key = MouseButtonKey(button);
    if (!key) {
        LogWarning("input: mouse button {} ignored (0..{} supported)", button, kMouseButtonCount - 1);
        return;
    }
    _queue.emplace_back(KeyEvent{*key, down});
}

void InputSystem::OnMouseMove(glm::vec2 position, glm::vec2 delta) {
    _queue.emplace_back(MouseMoveEvent{position, delta});
}
void InputSystem::OnMouseWheel(glm::vec2 delta) { _queue.emplace_back(WheelEvent{delta}); }
void InputSystem::OnTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    _queue.emplace_back(TouchEvent{fingerId, phase, position});
}
void InputSystem::OnTextInput(std::string utf8) {
    if (!utf8.empty()) _queue.emplace_back(TextEvent{std::move(utf8)});
}
void InputSystem::SetScreenSize(glm::ivec2 size) { _queue.emplace_back(ScreenEvent{size}); }

void InputSystem::SetVirtualButton(std::string_view name, bool down) {
    _queue.emplace_back(VirtualButtonEvent{std::string(name), down});
}
void InputSystem::SetVirtualStick(std::string_view name, glm::vec2 value) {
    const float length = glm::length(value);
    // A NaN length would fail the comparison below and pass through, and dividing by an infinite
    // one gives no usable direction, so both become a centred stick.
    if (!std::isfinite(length)) value = glm::vec2(0.0f);
    else if (length > 1.0f) value /= length;
    _queue.emplace_back(VirtualStickEvent{std::string(name), value});
}
void InputSystem::SetVirtualAxis(std::string_view name, float value) {
    _queue.emplace_back(VirtualAxisEvent{std::string(name), std::isfinite(value) ? value : 0.0f});
}
void InputSystem::ClearVirtualAxis(std::string_view name) {
    // The empty optional marks a clear. It is queued like a set, so a set followed by a clear
    // takes effect in that order.
    _queue.emplace_back(VirtualAxisEvent{std::string(name), std::nullopt});
}

// Keys outside the table share one static idle state, so the result is a valid reference for such
// keys too.
const InputSystem::ButtonState& InputSystem::KeyState(Key key) const {
    static const ButtonState kIdle;
    const auto i = static_cast<size_t>(key);
    return i < _keys.size() ? _keys[i] : kIdle;
}

bool InputSystem::GetKey(Key key) const { return KeyState(key).held; }
bool InputSystem::GetKeyDown(Key key) const { return KeyState(key).down; }
bool InputSystem::GetKeyUp(Key key) const { return KeyState(key).up; }

bool InputSystem::GetMouseButton(int button) const {
    const std::optional<Key> key = MouseButtonKey(button);
    if (!key) {
        // The flag is shared by the three mouse button queries, so one error covers them all,
        // whichever button number comes later.
        if (!std::exchange(_reportedButtonRange, true)) LogError("input: mouse button {} out of range", button);
        return false;
    }
    return GetKey(*key);
}
bool InputSystem::GetMouseButtonDown(int button) const {
    const std::optional<Key> key = MouseButtonKey(button);
    // Handing over an invalid button reuses the one-time error and the false result of
    // GetMouseButton.
    if (!key) return GetMouseButton(button);
    return GetKeyDown(*key);
}
bool InputSystem::GetMouseButtonUp(int button) const {
    const std::optional<Key> key = MouseButtonKey(button);
    if (!key) return GetMouseButton(button);
    return GetKeyUp(*key);
}

bool InputSystem::AnyKey() const {
    return std::any_of(_keys.begin(), _keys.end(), [](const ButtonState& k) { return k.held; });
}
bool InputSystem::AnyKeyDown() const {
    return std::any_of(_keys.begin(), _keys.end(), [](const ButtonState& k) { return k.down; });
}

// Returns a copy, which stays unchanged when BeginFrame next edits the list. A bad index logs on
// each call, so loops should be bounded by TouchCount.
Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        LogError("input: touch index {} out of range ({} touches)", index, TouchCount());
        return Touch{};
    }
    return _touches[static_cast<size_t>(index)];
}

// Uses find and not operator[], so asking for an unknown name adds no entry and simply reads
// false.
bool InputSystem::GetVirtualButton(std::string_view name) const {
    auto it = _virtualButtons.find(name);
    return it != _virtualButtons.end() && it->second.held;
}
bool InputSystem::GetVirtualButtonDown(std::string_view name) const {
    auto it = _virtualButtons.find(name);
    return it != _virtualButtons.end() && it->second.down;
}
bool InputSystem::GetVirtualButtonUp(std::string_view name) const {
    auto it = _virtualButtons.find(name);
    return it != _virtualButtons.end() && it->second.up;
}
glm::vec2 InputSystem::GetVirtualStick(std::string_view name) const {
    auto it = _virtualSticks.find(name);
    return it != _virtualSticks.end() ? it->second : glm::vec2(0.0f);
}

}  // namespace engine
