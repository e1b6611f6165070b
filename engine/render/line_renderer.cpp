/*
 * Holds the points of a line, converts them to world space, and ages and extends a trail's points
 * each frame. Lines and trails share one bounds helper, which is why both renderers are
 * implemented here.
 */
#include "engine/render/line_renderer.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/trail_renderer.hpp"

namespace engine {

// Negative counts become 0 before the cast; -1 would otherwise turn into a huge unsigned size.
void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= PositionCount()) {
        LogError("LineRenderer '{}': SetPosition index {} is out of bounds (count {})", Name(), index, PositionCount());
        return;
    }
    _positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        LogError("LineRenderer '{}': GetPosition index {} is out of bounds (count {})", Name(), index, PositionCount());
        return glm::vec3(0.f);
    }
    return _positions[static_cast<std::size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return _positions;
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    std::vector<glm::vec3> out;
    out.reserve(_positions.size());
    // w = 1 makes the matrix apply the translation as well as rotation and scale.
    for (const auto& p : _positions) out.emplace_back(m * glm::vec4(p, 1.f));
    return out;
}

namespace {
// With no points the result is a zero-size box at fallback, without the width. Otherwise the box
// starts at the first point, so the world origin isn't drawn in, and grows by halfWidth on every
// axis: a width of 0.1 adds 0.05 to each extent.
template <typename Points, typename Get>
BoundingBox PointBounds(const Points& points, Get get, float halfWidth, const glm::vec3& fallback) {
    if (points.empty()) return {fallback, glm::vec3(0.f)};
    BoundingBox b{get(points.front()), glm::vec3(0.f)};
    for (const auto& p : points) b.Encapsulate(get(p));
    b.extents += glm::vec3(halfWidth);
    return b;
}
}  // namespace

BoundingBox LineRenderer::Bounds() const {
    return PointBounds(WorldPositions(), [](const glm::vec3& p) { return p; }, std::max(startWidth, endWidth) * 0.5f,
                       GetTransform().Position());
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Base<Renderer>();
    t.Field("positions", &LineRenderer::_positions);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
}

BoundingBox TrailRenderer::Bounds() const {
    return PointBounds(_points, [](const Point& p) { return p.position; }, std::max(startWidth, endWidth) * 0.5f,
                       GetTransform().Position());
}

// Expired points go first and the new one is added after, so a fresh point outlasts this call even
// when time is 0. An emitting trail that has run empty gets a point at once, so autodestruct can
// fire only when emitting is off.
void TrailRenderer::LateUpdate() {
    const double now = GetWorld().Time().time;
    _points.erase(std::remove_if(_points.begin(), _points.end(), [&](const Point& p) { return now - p.bornAt >= time; }),
                  _points.end());
    if (emitting) {
        const glm::vec3 here = GetTransform().Position();
        if (_points.empty() || glm::distance(_points.back().position, here) >= minVertexDistance)
            _points.push_back({here, now});
    }
    // Remembers that the trail once had points, so one that hasn't started emitting isn't
    // destroyed for being empty.
    if (!_points.empty()) _hadPoints = true;
    if (autodestruct && _hadPoints && _points.empty()) GetWorld().Destroy(&GetGameObject());
}

// The live points and _hadPoints are not registered; only the settings are.
void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
    t.Base<Renderer>();
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("autodestruct", &TrailRenderer::autodestruct);
}

}  // namespace engine
