#pragma once
// Keyframed local-transform motion for simple rigid things: lift arms, doors,
// garage gates, bolts, first-person hands. An animator state names such a clip
// by its clip name; the component layer samples it at the state's clip time.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Only the tracks the clip has are set; the rest of the transform is left alone.
struct TransformSample {
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
};

template <typename T>
struct Keyframe {
    float time = 0.0f;  ///< Seconds.
    T value{};
};

enum class ClipWrap {
    Clamp,  ///< Before the start holds the first key, after the end the last.
    Loop,   ///< Time wraps into [0, length).
};

class TransformClip {
public:
    /// Null only when the text is not a JSON object; a bad key or field is
    /// logged (naming the clip) and skipped.
    static std::shared_ptr<const TransformClip> LoadFromJson(std::string_view text, std::string_view nameForErrors);

    // Building in code; keys may come in any order (equal times: the later one
    // wins from that instant on, which makes a jump).
    void AddPositionKey(float time, glm::vec3 value);
    void AddRotationKey(float time, glm::quat value);
    void AddScaleKey(float time, glm::vec3 value);
    void SetWrap(ClipWrap wrap) { _wrap = wrap; }
    /// Seconds; by default the time of the last key on any track.
    void SetLength(float seconds) { _length = seconds; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::string& Name() const { return _name; }
    ClipWrap Wrap() const { return _wrap; }
    float Length() const;
    const std::vector<Keyframe<glm::vec3>>& PositionKeys() const { return _position; }
    const std::vector<Keyframe<glm::quat>>& RotationKeys() const { return _rotation; }
    const std::vector<Keyframe<glm::vec3>>& ScaleKeys() const { return _scale; }

    /// Linear between keys (rotation: shortest-path slerp) at time seconds,
    /// wrapped or clamped by Wrap().
    TransformSample Sample(float time) const;

private:
    std::string _name;
    std::vector<Keyframe<glm::vec3>> _position;
    std::vector<Keyframe<glm::quat>> _rotation;
    std::vector<Keyframe<glm::vec3>> _scale;
    ClipWrap _wrap = ClipWrap::Clamp;
    std::optional<float> _length;
};

}  // namespace engine
