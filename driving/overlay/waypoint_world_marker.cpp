/*
 * Keeps one shared list of handles to the enabled waypoint markers, for an overlay to read each
 * frame, and gives the world point each marker stands for.
 */
#include "driving/overlay/waypoint_world_marker.hpp"

#include <algorithm>

#include "engine/base/statics.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

namespace game {
namespace {
engine::ResettableStatic<std::vector<engine::Handle<WaypointWorldMarker>>> gMarkers;
}

glm::vec3 WaypointWorldMarker::WorldPoint() const { return GetTransform().Position() + offset; }

std::vector<WaypointWorldMarker*> WaypointWorldMarker::Live() {
    // Handles of destroyed markers are dropped before the copy, so callers get no null pointers.
    std::erase_if(*gMarkers, [](const engine::Handle<WaypointWorldMarker>& h) { return !h; });
    std::vector<WaypointWorldMarker*> out;
    for (const auto& h : *gMarkers) out.push_back(h.Get());
    return out;
}

void WaypointWorldMarker::OnEnable() {
    engine::Handle<WaypointWorldMarker> self(this);
    // The search keeps a marker from being listed, and so drawn, twice.
    if (std::find(gMarkers->begin(), gMarkers->end(), self) == gMarkers->end()) gMarkers->push_back(self);
}

void WaypointWorldMarker::OnDisable() { std::erase(*gMarkers, engine::Handle<WaypointWorldMarker>(this)); }

}  // namespace game
