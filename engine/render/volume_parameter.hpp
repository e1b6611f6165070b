#pragma once
// One setting of a post-processing override: a value and whether the override
// sets it at all (an override whose overrideState is off leaves the value of
// the volumes below, or the default, in place).
#include <algorithm>
#include <glm/glm.hpp>
#include <limits>
#include <memory>

#include "engine/reflect/json.hpp"

namespace engine {

class VolumeParameterBase {
public:
    VolumeParameterBase() = default;
    VolumeParameterBase(const VolumeParameterBase&) = delete;
    VolumeParameterBase& operator=(const VolumeParameterBase&) = delete;
    virtual ~VolumeParameterBase() = default;

    bool overrideState = false;

    /// {"override": bool, "value": ...}; a bare value means overridden.
    virtual bool Read(const Json& json) = 0;
    virtual Json Write() const = 0;
    /// Same value type required (the same parameter of two copies of one override).
    virtual void CopyFrom(const VolumeParameterBase& other) = 0;
};

namespace render_detail {
bool ReadValue(const Json& j, float& out);
bool ReadValue(const Json& j, int& out);
bool ReadValue(const Json& j, bool& out);
bool ReadValue(const Json& j, glm::vec2& out);
bool ReadValue(const Json& j, glm::vec4& out);
Json WriteValue(float v);
Json WriteValue(int v);
Json WriteValue(bool v);
Json WriteValue(const glm::vec2& v);
Json WriteValue(const glm::vec4& v);
}  // namespace render_detail

template <typename T>
class VolumeParameter : public VolumeParameterBase {
public:
    explicit VolumeParameter(T value = T{}, bool overridden = false) : _value(value) { overrideState = overridden; }

    const T& Value() const { return _value; }
    /// Sets the value (clamped where the parameter has limits); the override state is unchanged.
    virtual void SetValue(T value) { _value = value; }
    /// Sets the value and turns the override on.
    void Override(T value) {
        overrideState = true;
        SetValue(value);
    }

    bool Read(const Json& j) override {
        const Json* v = &j;
        if (j.is_object() && j.contains("value")) {
            if (auto it = j.find("override"); it != j.end() && it->is_boolean()) overrideState = it->get<bool>();
            v = &j["value"];
        } else {
            overrideState = true;
        }
        T parsed = _value;
        if (!render_detail::ReadValue(*v, parsed)) return false;
        SetValue(parsed);
        return true;
    }
    Json Write() const override { return Json{{"override", overrideState}, {"value", render_detail::WriteValue(_value)}}; }
    void CopyFrom(const VolumeParameterBase& other) override {
        if (auto* o = dynamic_cast<const VolumeParameter<T>*>(&other)) {
            overrideState = o->overrideState;
            _value = o->_value;
        }
    }

protected:
    T _value;
};

/// A float kept within [min, max] whenever it is set.
class ClampedFloatParameter : public VolumeParameter<float> {
public:
    ClampedFloatParameter(float value, float min, float max, bool overridden = false)
        : VolumeParameter<float>(std::clamp(value, min, max), overridden), _min(min), _max(max) {}
    void SetValue(float value) override { _value = std::clamp(value, _min, _max); }
    float Min() const { return _min; }
    float Max() const { return _max; }

private:
    float _min, _max;
};

/// A float never below `min`.
class MinFloatParameter : public ClampedFloatParameter {
public:
    MinFloatParameter(float value, float min, bool overridden = false)
        : ClampedFloatParameter(value, min, std::numeric_limits<float>::max(), overridden) {}
};

using FloatParameter = VolumeParameter<float>;
using IntParameter = VolumeParameter<int>;
using BoolParameter = VolumeParameter<bool>;
using ColorParameter = VolumeParameter<glm::vec4>;
using Vector2Parameter = VolumeParameter<glm::vec2>;

}  // namespace engine
