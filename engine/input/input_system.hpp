#pragma once
// Per-frame input state. The window front end feeds events at any time; they
// are queued and become visible together at the next BeginFrame, so every
// piece of game code in a frame sees the same state.
//
// Quick taps are never lost: BeginFrame applies queued events in order and
// stops at the first one that would give a key, mouse button, virtual button
// or finger a second transition in the same frame (down then up, up then
// down, touch began then ended). That event and everything after it wait for
// the next BeginFrame. So a key pressed and released between two frames reads
// down in one frame and up in the next, and a finger that touches and lifts
// between two frames shows Began in one frame and Ended in the next.
//
// Positions are pixels with the origin at the bottom-left of the window and y
// up; the front end flips window coordinates before feeding them.
#include <glm/vec2.hpp>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/key.hpp"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    /// Movement since the previous frame; zero in the Began frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Canceled;
    /// 1 for a single tap; counts up while taps follow each other closely.
    int tapCount = 0;
};

class InputSystem {
public:
    /// A touch that begins within this time and distance of where the
    /// previous one ended continues its tap count.
    static constexpr float kMultiTapSeconds = 0.5f;
    static constexpr float kMultiTapPixels = 40.0f;
    /// Key axes move toward their target at this rate (units per second) and
    /// fall back to zero at the same rate when released.
    static constexpr float kKeyAxisSensitivity = 3.0f;
    static constexpr float kKeyAxisGravity = 3.0f;
    /// "Mouse X/Y" per pixel of movement and "Mouse ScrollWheel" per wheel step.
    static constexpr float kMouseAxisScale = 0.1f;

    /// Called by the frame loop once per frame, before any game code runs.
    /// Applies the queued events and advances axis smoothing by unscaledDelta seconds.
    void BeginFrame(float unscaledDelta);

    // Front end feed. Everything here is queued until the next BeginFrame.
    void OnKeyDown(Key key);
    void OnKeyUp(Key key);
    /// Buttons 0..6 (0 left, 1 right, 2 middle); others are ignored with a warning.
    void OnMouseButton(int button, bool down);
    /// `delta` is the relative motion as the device reported it (still
    /// meaningful while the cursor is locked and the position does not move).
    void OnMouseMove(glm::vec2 position, glm::vec2 delta);
    void OnMouseWheel(glm::vec2 delta);
    void OnTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void OnTextInput(std::string utf8);
    void SetScreenSize(glm::ivec2 size);

    // On-screen controls, set by game UI; queued like device events.
    void SetVirtualButton(std::string_view name, bool down);
    /// Length is clamped to 1.
    void SetVirtualStick(std::string_view name, glm::vec2 value);
    /// Overrides GetAxis and GetAxisRaw for `name` until cleared. Any name may
    /// be used; once set it stays known and reads 0 after clearing.
    void SetVirtualAxis(std::string_view name, float value);
    void ClearVirtualAxis(std::string_view name);

    // Queries (state as of the last BeginFrame).
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    /// Same as GetKey(Key::Mouse0 + button). Out-of-range buttons read false
    /// (the first such read logs an error).
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// True while any key or mouse button is held.
    bool AnyKey() const;
    /// True in the frame any key or mouse button went down.
    bool AnyKeyDown() const;

    glm::vec2 MousePosition() const { return _mousePosition; }
    /// Motion summed over the events applied this frame.
    glm::vec2 MouseDelta() const { return _mouseDelta; }
    glm::vec2 MouseScrollDelta() const { return _scrollDelta; }

    int TouchCount() const { return static_cast<int>(_touches.size()); }
    /// Touches in the order they began. Out of range logs an error and returns
    /// an idle Touch (fingerId -1).
    Touch GetTouch(int index) const;

    /// UTF-8 text typed this frame; empty in the next frame unless more arrives.
    const std::string& InputString() const { return _inputString; }
    glm::ivec2 ScreenSize() const { return _screenSize; }

    /// "Horizontal", "Vertical" (smoothed), "Mouse X", "Mouse Y",
    /// "Mouse ScrollWheel", or any virtual axis. Unknown names log one error
    /// per name and read 0.
    float GetAxis(std::string_view name) const;
    /// Like GetAxis without smoothing: key axes read -1, 0 or 1.
    float GetAxisRaw(std::string_view name) const;

    bool GetVirtualButton(std::string_view name) const;
    bool GetVirtualButtonDown(std::string_view name) const;
    bool GetVirtualButtonUp(std::string_view name) const;
    /// Zero for a stick never set.
    glm::vec2 GetVirtualStick(std::string_view name) const;

    // Cursor wishes of the game; the front end reads and applies them.
    void SetCursorLocked(bool locked) { _cursorLocked = locked; }
    bool CursorLocked() const { return _cursorLocked; }
    void SetCursorVisible(bool visible) { _cursorVisible = visible; }
    bool CursorVisible() const { return _cursorVisible; }

    /// Number of BeginFrame calls so far.
    int FrameCount() const { return _frameCount; }

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct MouseMoveEvent {
        glm::vec2 position;
        glm::vec2 delta;
    };
    struct WheelEvent {
        glm::vec2 delta;
    };
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        glm::vec2 position;
    };
    struct TextEvent {
        std::string text;
    };
    struct ScreenEvent {
        glm::ivec2 size;
    };
    struct VirtualButtonEvent {
        std::string name;
        bool down;
    };
    struct VirtualStickEvent {
        std::string name;
        glm::vec2 value;
    };
    struct VirtualAxisEvent {
        std::string name;
        std::optional<float> value;
    };
    using Event = std::variant<KeyEvent, MouseMoveEvent, WheelEvent, TouchEvent, TextEvent, ScreenEvent,
                               VirtualButtonEvent, VirtualStickEvent, VirtualAxisEvent>;

    /// False when the event must wait for the next frame.
    bool Apply(const Event& event);
    static bool ApplyButton(ButtonState& s, bool down);
    bool ApplyKey(const KeyEvent& e);
    bool ApplyTouch(const TouchEvent& e);
    bool ApplyVirtualButton(const VirtualButtonEvent& e);
    void UpdateKeyAxes(float dt);
    /// Index into the built-in axis table, or -1.
    static int BuiltInAxis(std::string_view name);
    float ReadAxis(std::string_view name, bool raw) const;
    float KeyAxisRaw(int axis) const;
    const ButtonState& KeyState(Key key) const;

    std::vector<Event> _queue;
    int _frameCount = 0;
    double _time = 0.0;

    std::array<ButtonState, kKeyCount> _keys{};
    glm::vec2 _mousePosition{0.0f};
    glm::vec2 _mouseDelta{0.0f};
    glm::vec2 _scrollDelta{0.0f};
    std::vector<Touch> _touches;
    std::string _inputString;
    glm::ivec2 _screenSize{0};
    bool _cursorLocked = false;
    bool _cursorVisible = true;

    struct LastTap {
        double time;
        glm::vec2 position;
        int count;
    };
    std::optional<LastTap> _lastTap;

    std::map<std::string, ButtonState, std::less<>> _virtualButtons;
    std::map<std::string, glm::vec2, std::less<>> _virtualSticks;
    std::map<std::string, std::optional<float>, std::less<>> _virtualAxes;
    /// Smoothed values of the key axes, by built-in axis index.
    std::array<float, 2> _keyAxisValues{};
    mutable std::set<std::string, std::less<>> _reportedAxes;
    mutable bool _reportedButtonRange = false;
};

}  // namespace engine
