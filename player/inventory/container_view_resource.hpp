#pragma once
// The catalogue of item pictures and world templates by item key: a
// configuration asset (content/resources/<name>.json):
//   {"viewItems": [{"key": "GasCan", "view": {"prefab": ["GasCan"], "icon": "icons/gas_can"}}]}
// Templates are content template names (content/templates/<name>.json), the
// icon a content sprite name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"

namespace engine {
class World;
}

namespace game::Inventory {

struct ViewItem {
    /// Templates of the item; the first is the one placed in the world.
    std::vector<std::string> prefab;
    std::string icon;

    static void Describe(engine::TypeBuilder<ViewItem>& t) {
        t.Field("prefab", &ViewItem::prefab);
        t.Field("icon", &ViewItem::icon);
    }
};

struct ViewItemData {
    std::string key;
    ViewItem view;

    static void Describe(engine::TypeBuilder<ViewItemData>& t) {
        t.Field("key", &ViewItemData::key);
        t.Field("view", &ViewItemData::view);
    }
};

struct ContainerViewResource {
    std::vector<ViewItemData> viewItems;

    /// Key to view, built from viewItems on first use (and again while it is empty); a later
    /// entry with the same key replaces an earlier one.
    const std::map<std::string, ViewItem, std::less<>>& View() const;
    /// The view of `key`, or null when the catalogue has none.
    const ViewItem* Find(std::string_view key) const;

    /// The asset `name` of the world's content; null (logged by the loader) when missing.
    static std::shared_ptr<const ContainerViewResource> Load(engine::World& world, std::string_view name);

    static void Describe(engine::TypeBuilder<ContainerViewResource>& t) {
        t.Field("viewItems", &ContainerViewResource::viewItems);
    }

private:
    // Run-time only; built on a shared asset read through a const pointer.
    mutable std::map<std::string, ViewItem, std::less<>> view;
};

}  // namespace game::Inventory
