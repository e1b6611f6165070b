/*
 * Keeps one shared list of handles to the enabled minimap items, which enabling and disabling
 * update and Live hands out as plain pointers.
 */
#include "driving/overlay/minimap_item.hpp"

#include <algorithm>

#include "engine/base/statics.hpp"

namespace game {
namespace {
engine::ResettableStatic<std::vector<engine::Handle<MinimapItem>>> gItems;
}

std::vector<MinimapItem*> MinimapItem::Live() {
    std::vector<MinimapItem*> out;
    // Dead handles go first, so the result holds no null pointers.
    std::erase_if(*gItems, [](const engine::Handle<MinimapItem>& h) { return !h; });
    for (const auto& h : *gItems) out.push_back(h.Get());
    return out;
}

void MinimapItem::OnEnable() {
    engine::Handle<MinimapItem> self(this);
    if (std::find(gItems->begin(), gItems->end(), self) == gItems->end()) gItems->push_back(self);
}

void MinimapItem::OnDisable() { std::erase(*gItems, engine::Handle<MinimapItem>(this)); }

}  // namespace game
