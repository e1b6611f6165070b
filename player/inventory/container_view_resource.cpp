/*
 * Builds a key-to-view map from the loaded entry list on the first lookup and answers later
 * lookups from it.
 */
#include "player/inventory/container_view_resource.hpp"

#include "engine/core/content.hpp"
#include "engine/core/world.hpp"

namespace game::Inventory {

const std::map<std::string, ViewItem, std::less<>>& ContainerViewResource::View() const {
    if (view.empty()) {
        for (const ViewItemData& entry : viewItems) view[entry.key] = entry.view;
    }
    return view;
}

const ViewItem* ContainerViewResource::Find(std::string_view key) const {
    const auto& table = View();
    auto it = table.find(key);
    // The pointer aims into this asset's own map, so it stays usable only as long as the caller
    // keeps the asset alive.
    return it == table.end() ? nullptr : &it->second;
}

std::shared_ptr<const ContainerViewResource> ContainerViewResource::Load(engine::World& world, std::string_view name) {
    if (name.empty()) return nullptr;
    return world.GetContent().Load<ContainerViewResource>(name);
}

}  // namespace game::Inventory
