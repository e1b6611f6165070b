#pragma once
// The store catalogue of ad-unlocked items (configuration asset "SO_IAPCatalog"),
// in display order, with the look-ups the store screens use.
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "monetization/store/so_item_iap.hpp"

namespace game {

struct IAPCatalogAsset {
    std::vector<ItemIAPAsset> iapItems;
    static void Describe(engine::TypeBuilder<IAPCatalogAsset>& t) { t.Field("iapItems", &IAPCatalogAsset::iapItems); }
};

class SO_IAPCatalog {
public:
    static constexpr std::string_view ResourceName = "SO_IAPCatalog";

    /// The catalogue of the current world, loaded on first use; null when the
    /// asset is missing (logged; tried again on the next call).
    static SO_IAPCatalog* LocalIAPCatalog();

    /// Items whose identifier is empty, repeated or holds a blank or "==" (the
    /// save text could not carry it) are refused, as are rewards naming no
    /// known currency or item (logged).
    explicit SO_IAPCatalog(const IAPCatalogAsset& asset);
    SO_IAPCatalog(const SO_IAPCatalog&) = delete;
    SO_IAPCatalog& operator=(const SO_IAPCatalog&) = delete;

    const std::vector<std::unique_ptr<SO_ItemIAP>>& Items() const { return _items; }
    /// The first item with exactly this identifier, or null.
    SO_ItemIAP* GetItemByID(std::string_view iapID) const;
    /// The currency or purchasable item called `name`; null, with an error naming
    /// `owner`, when there is none or when the name is both.
    static ConsumableSO* FindRewardByName(std::string_view name, std::string_view owner);
    std::vector<SO_ItemIAP*> GetListOfIAPsContainingConsumableSO(const ConsumableSO& consumable) const;
    /// Items with a reward of exactly class `type` (a subclass does not count).
    std::vector<SO_ItemIAP*> GetListOfIAPsOfType(std::type_index type) const;
    template <typename T>
    std::vector<SO_ItemIAP*> GetListOfIAPsOfType() const {
        return GetListOfIAPsOfType(std::type_index(typeid(T)));
    }

private:
    std::vector<std::unique_ptr<SO_ItemIAP>> _items;
};

}  // namespace game
