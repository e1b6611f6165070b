#pragma once
// Small value types shared by the interface classes.
#include <glm/glm.hpp>

#include "engine/reflect/type_description.hpp"

namespace engine {

/// An axis-aligned rectangle: position of the lower-left corner and size (y up).
struct UiRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    /// Edges included.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;

    static void Describe(TypeBuilder<UiRect>& t) {
        t.Field("x", &UiRect::x);
        t.Field("y", &UiRect::y);
        t.Field("width", &UiRect::width);
        t.Field("height", &UiRect::height);
    }
};

/// Padding inside a layout group, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }

    static void Describe(TypeBuilder<RectOffset>& t) {
        t.Field("left", &RectOffset::left);
        t.Field("right", &RectOffset::right);
        t.Field("top", &RectOffset::top);
        t.Field("bottom", &RectOffset::bottom);
    }
};

/// Where content sits in its box (labels, layout groups). Row-major from the top-left.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// 0, 0.5 or 1 along x (left to right) for an anchor.
inline float AnchorAlignX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
/// 0, 0.5 or 1 from the top down.
inline float AnchorAlignFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
