/*
 * Builds keyframe tracks for position, rotation and scale and samples them at a given time. Keys
 * reach the tracks through the Add methods, both from code and from LoadFromJson, so a single
 * insertion routine keeps each track sorted by time. Sample first maps the time into the clip's
 * length by wrapping or clamping, then evaluates each track on its own, leaving a track without
 * keys unset in the result. The binary search and Length both depend on the sorted order.
 */
#include "engine/anim/transform_animation.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"

namespace engine {

using nlohmann::json;

namespace {

template <typename T>
void InsertKey(std::vector<Keyframe<T>>& keys, float time, T value) {
    // After any key at the same time, so the later one wins from that instant.
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
    // Adding times 2, 0, 1 leaves the track as 0, 1, 2. Upper's binary search and Length's use of
    // back() both need this order.
    keys.insert(at, Keyframe<T>{time, value});
}

// Index of the first key later than time; 0 and size() mean outside the keys.
template <typename T>
std::size_t Upper(const std::vector<Keyframe<T>>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
    return static_cast<std::size_t>(it - keys.begin());
}

// Picks the two keys around time and hands mix their values and the fraction between them. With
// keys at 0, 1 and 2 and time 1.5, next is 2, so the keys at 1 and 2 are mixed at 0.5.
template <typename T, typename Mix>
std::optional<T> SampleTrack(const std::vector<Keyframe<T>>& keys, float time, Mix mix) {
    if (keys.empty()) return std::nullopt;
    const std::size_t next = Upper(keys, time);
    // Outside the keys the nearest one is held. A time exactly on the last key also lands in the
    // second case, since no key is later.
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const Keyframe<T>& a = keys[next - 1];
    const Keyframe<T>& b = keys[next];
    const float span = b.time - a.time;  // > 0: equal times never straddle an upper bound
    return mix(a.value, b.value, (time - a.time) / span);
}

// On failure out may already hold some of the numbers, so callers must use it only after a true
// result.
bool ReadVector(const json& value, std::size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        const double v = value[i].get<double>();
        if (!std::isfinite(v)) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

}  // namespace

void TransformClip::AddPositionKey(float time, glm::vec3 value) { InsertKey(_position, time, value); }
// Normalizing on entry gives slerp the unit quaternions it expects, whatever scale the caller's
// values have.
void TransformClip::AddRotationKey(float time, glm::quat value) { InsertKey(_rotation, time, glm::normalize(value)); }
void TransformClip::AddScaleKey(float time, glm::vec3 value) { InsertKey(_scale, time, value); }

// An explicit length wins even when keys lie beyond it, and a negative one counts as 0. Without
// one the latest key on any track decides, and a clip with no keys has length 0.
float TransformClip::Length() const {
    if (_length) return std::max(0.0f, *_length);
    float last = 0.0f;
    if (!_position.empty()) last = std::max(last, _position.back().time);
    if (!_rotation.empty()) last = std::max(last, _rotation.back().time);
    if (!_scale.empty()) last = std::max(last, _scale.back().time);
    return last;
}

TransformSample TransformClip::Sample(float time) const {
    const float length = Length();
    float t = std::isfinite(time) ? time : 0.0f;
    // Handled before the wrap because fmod by zero gives NaN.
    if (length <= 0.0f) {
        t = 0.0f;
    } else if (_wrap == ClipWrap::Loop) {
        t = std::fmod(t, length);
        // fmod keeps the sign of its first argument: with length 2, a time of -0.5 stays -0.5 and
        // becomes 1.5 here. A time equal to the length wraps to 0, so a loop jumps from its end to
        // its start without blending.
        if (t < 0.0f) t += length;
    } else {
        t = std::clamp(t, 0.0f, length);
    }
    TransformSample out;
    auto lerp = [](const glm::vec3& a, const glm::vec3& b, float u) { return a + (b - a) * u; };
    out.position = SampleTrack(_position, t, lerp);
    out.rotation = SampleTrack(_rotation, t, [](const glm::quat& a, const glm::quat& b, float u) {
        // Normalized again so rounding in the interpolation does not leave a slightly scaled
        // rotation.
        return glm::normalize(glm::slerp(a, b, u));
    });
    out.scale = SampleTrack(_scale, t, lerp);
    return out;
}

std::shared_ptr<const TransformClip> TransformClip::LoadFromJson(std::string_view text,
                                                                 std::string_view nameForErrors) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is tested below.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        LogError("Transform clip '{}': not a JSON object; not loaded", nameForErrors);
        return nullptr;
    }
    auto clip = std::make_shared<TransformClip>();
    clip->_name = std::string(nameForErrors);

    if (auto it = root.find("wrap"); it != root.end()) {
        if (it->is_string() && it->get<std::string>() == "loop") {
            clip->_wrap = ClipWrap::Loop;
        } else if (it->is_string() && it->get<std::string>() == "clamp") {
            clip->_wrap = ClipWrap::Clamp;
        } else {
            LogError("Transform clip '{}': 'wrap' must be \"loop\" or \"clamp\"; clamp is used", nameForErrors);
        }
    }
    if (auto it = root.find("length"); it != root.end()) {
        // Zero is accepted and makes Sample evaluate the tracks at time 0 for any input.
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0) {
            clip->_length = it->get<float>();
        } else {
            LogError("Transform clip '{}': 'length' must be seconds >= 0; the last key's time is used",
                     nameForErrors);
        }
    }

    // Each key: {"time": seconds, "value": [x, y, z]}; rotation values are a
    // quaternion [x, y, z, w] or Euler angles [x, y, z] in degrees.
    auto readTrack = [&](const char* track, auto add) {
        auto it = root.find(track);
        if (it == root.end()) return;
        if (!it->is_array()) {
            LogError("Transform clip '{}': '{}' is not a list of keys; track skipped", nameForErrors, track);
            return;
        }
        // Keys are judged one by one, so a bad key costs only itself. The index in the log counts
        // from 0.
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& key = (*it)[i];
            auto time = key.is_object() ? key.find("time") : key.end();
            auto value = key.is_object() ? key.find("value") : key.end();
            // The order of these tests matters: the iterators are dereferenced only after the
            // object and end() checks have passed. add comes last and returns false to reject a
            // value, so nothing is inserted for a key with a bad time.
            if (!key.is_object() || time == key.end() || !time->is_number() ||
                !std::isfinite(time->get<double>()) || time->get<double>() < 0.0 || value == key.end() ||
                !add(time->get<float>(), *value)) {
                LogError("Transform clip '{}': {} key #{} needs a time >= 0 and a valid value; skipped",
                         nameForErrors, track, i);
            }
        }
    };
    readTrack("position", [&](float time, const json& value) {
        float v[3] = {};
        if (!ReadVector(value, 3, v)) return false;
        clip->AddPositionKey(time, glm::vec3(v[0], v[1], v[2]));
        return true;
    });
    readTrack("scale", [&](float time, const json& value) {
        float v[3] = {};
        if (!ReadVector(value, 3, v)) return false;
        clip->AddScaleKey(time, glm::vec3(v[0], v[1], v[2]));
        return true;
    });
    readTrack("rotation", [&](float time, const json& value) {
        float v[4] = {};
        // The element count selects the form: a three-element array fails this read on size alone
        // and falls through to the Euler branch.
        if (ReadVector(value, 4, v)) {
            // The glm constructor takes w first while the file stores it last, so [0, 0, 0, 1]
            // becomes the identity.
            const glm::quat q(v[3], v[0], v[1], v[2]);
            // A quaternion this close to zero has no usable direction to normalize, so the key is
            // rejected.
            if (glm::length(q) < 1e-6f) return false;
            clip->AddRotationKey(time, q);
            return true;
        }
        if (ReadVector(value, 3, v)) {
            clip->AddRotationKey(time, glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2]))));
            return true;
        }
        return false;
    });
    return clip;
}

}  // namespace engine
