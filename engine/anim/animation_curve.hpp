#pragma once
// A float curve over time, as scene data sets it for easing: keys of time,
// value and the slopes on either side, joined by cubic Hermite segments.
// Before the first key and after the last the end values hold. No keys: 0.
#include <algorithm>
#include <vector>

#include "engine/reflect/type_description.hpp"

namespace engine {

struct CurveKey {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    static void Describe(TypeBuilder<CurveKey>& t) {
        t.Field("time", &CurveKey::time);
        t.Field("value", &CurveKey::value);
        t.Field("inTangent", &CurveKey::inTangent);
        t.Field("outTangent", &CurveKey::outTangent);
    }
};

class AnimationCurve {
public:
    std::vector<CurveKey> keys;

    /// Flat tangents at both ends: slow start, slow finish (3t² - 2t³ between 0 and 1).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
        AnimationCurve c;
        c.keys = {{timeStart, valueStart, 0.f, 0.f}, {timeEnd, valueEnd, 0.f, 0.f}};
        return c;
    }
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
        const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.f;
        AnimationCurve c;
        c.keys = {{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}};
        return c;
    }

    /// Keys are taken in the order given; scene data lists them by time.
    float Evaluate(float time) const {
        if (keys.empty()) return 0.f;
        if (time <= keys.front().time) return keys.front().value;
        if (time >= keys.back().time) return keys.back().value;
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const CurveKey& a = keys[i];
            const CurveKey& b = keys[i + 1];
            if (time > b.time) continue;
            const float span = b.time - a.time;
            if (span <= 0.f) return b.value;
            const float t = (time - a.time) / span;
            const float t2 = t * t;
            const float t3 = t2 * t;
            return (2.f * t3 - 3.f * t2 + 1.f) * a.value + (t3 - 2.f * t2 + t) * span * a.outTangent +
                   (-2.f * t3 + 3.f * t2) * b.value + (t3 - t2) * span * b.inTangent;
        }
        return keys.back().value;
    }

    static void Describe(TypeBuilder<AnimationCurve>& t) { t.Field("keys", &AnimationCurve::keys); }
};

}  // namespace engine
