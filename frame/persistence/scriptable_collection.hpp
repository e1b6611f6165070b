#pragma once
// A configuration asset listing consumable items, with the names of the owned
// ones saved as one "/"-joined text under the asset's SaveKey.
//
//     struct Skins final : game::ScriptableCollection<Skins, SkinSO> {
//         static constexpr std::string_view kResourceName = "SKINS";  // else the class name
//     };
//     // content/resources/SKINS.json: {"SaveKey": "Skins", "Customizers": ["Red", "Blue"]}
//
// TItem is made from its name (the save identifier) and offers GetSaveID(),
// Quantity() and SetOwned(), as ConsumableSO does.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/util/text.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/bases/short_type_name.hpp"

namespace game {

/// The stored form of a collection asset.
struct ScriptableCollectionAsset {
    std::string SaveKey;
    /// Item names, in order; an item's identifier is its index.
    std::vector<std::string> Customizers;
    static void Describe(engine::TypeBuilder<ScriptableCollectionAsset>& t) {
        t.Field("SaveKey", &ScriptableCollectionAsset::SaveKey);
        t.Field("Customizers", &ScriptableCollectionAsset::Customizers);
    }
};

class ScriptableCollectionBase {
public:
    /// Key of the owned-state text in the key-value store.
    std::string SaveKey;

    virtual ~ScriptableCollectionBase() = default;
    virtual void ResetOnStartPlay() = 0;
};

namespace collection_detail {
template <typename T>
concept HasResourceName = requires { std::string_view(T::kResourceName); };
}  // namespace collection_detail

template <typename TCollection, typename TItem>
class ScriptableCollection : public ScriptableCollectionBase {
public:
    /// An item's identifier is its index here.
    std::vector<std::unique_ptr<TItem>> Customizers;
    /// A saved text has been applied.
    bool InitialLoadComplete = false;

    /// The collection of this run, made from its asset (resources/<kResourceName
    /// or class name>.json) on first use with its owned state read once; null
    /// (logged) when the asset is missing, tried again on the next use.
    static TCollection* Collection();
    /// Replaces this run's collection (tests, tools); its state is not read.
    static void SetCollection(std::shared_ptr<TCollection> collection);
    static std::string ResourceName();

    /// Applies the saved text under SaveKey, once per collection.
    void LoadAll();
    /// Marks the named items owned; empty pieces and unknown names are skipped.
    void LoadSaveFromString(std::string_view loadedSaveStr);
    /// Writes the owned-state text when it changed, and never before a saved
    /// text was applied, so a collection that did not load cannot wipe the saved state.
    void SaveToString();
    /// Names of the owned items joined with "/" ("" when none).
    std::string OwnedStateString() const;

    /// Null for an id outside the list.
    TItem* GetByID(int id) const;
    /// -1 (logged) when the item is not one of Customizers.
    int GetIDByItem(const TItem& item) const;
    void ResetOnStartPlay() override { InitialLoadComplete = false; }

    /// The owned-state text last read or written.
    const std::string& SavedString() const { return _saveStr; }

private:
    struct Holder {
        std::shared_ptr<TCollection> collection;
    };
    bool _loaded = false;
    std::string _saveStr;
};

template <typename TCollection, typename TItem>
std::string ScriptableCollection<TCollection, TItem>::ResourceName() {
    if constexpr (collection_detail::HasResourceName<TCollection>) return std::string(TCollection::kResourceName);
    else return ShortTypeName(typeid(TCollection));
}

template <typename TCollection, typename TItem>
void ScriptableCollection<TCollection, TItem>::SetCollection(std::shared_ptr<TCollection> collection) {
    if (Holder* holder = RunState<Holder>()) holder->collection = std::move(collection);
}

template <typename TCollection, typename TItem>
TCollection* ScriptableCollection<TCollection, TItem>::Collection() {
    engine::World* world = engine::World::Current();
    Holder* holder = world ? &RunState<Holder>(*world) : nullptr;
    if (holder && holder->collection) return holder->collection.get();
    const std::string name = ResourceName();
    std::shared_ptr<const ScriptableCollectionAsset> asset;
    if (world) asset = world->GetContent().template Load<ScriptableCollectionAsset>(name);
    if (!asset) {
        engine::LogError("[{}] Failed to load Resources/{}", ShortTypeName(typeid(TCollection)), name);
        return nullptr;
    }
    auto made = std::make_shared<TCollection>();
    made->SaveKey = asset->SaveKey;
    for (const std::string& itemName : asset->Customizers) made->Customizers.push_back(std::make_unique<TItem>(itemName));
    holder->collection = made;
    made->ResetOnStartPlay();
    made->LoadAll();
    return made.get();
}

template <typename TCollection, typename TItem>
void ScriptableCollection<TCollection, TItem>::LoadAll() {
    if (_loaded) return;
    _loaded = true;
    LoadSaveFromString(SaveLoad::GetString(SaveKey, ""));
}

template <typename TCollection, typename TItem>
void ScriptableCollection<TCollection, TItem>::LoadSaveFromString(std::string_view loadedSaveStr) {
    _saveStr = std::string(loadedSaveStr);
    InitialLoadComplete = true;
    const std::vector<std::string> pieces = engine::Split(loadedSaveStr, '/', engine::SplitOptions::RemoveEmpty);
    for (const std::unique_ptr<TItem>& item : Customizers) {
        if (!item) continue;
        const std::string id(item->GetSaveID());
        for (const std::string& piece : pieces) {
            if (piece == id) {
                item->SetOwned();
                break;
            }
        }
    }
}

template <typename TCollection, typename TItem>
std::string ScriptableCollection<TCollection, TItem>::OwnedStateString() const {
    std::string out;
    for (const std::unique_ptr<TItem>& item : Customizers) {
        if (!item || item->Quantity() <= 0) continue;
        if (!out.empty()) out += '/';
        out += item->GetSaveID();
    }
    return out;
}

template <typename TCollection, typename TItem>
void ScriptableCollection<TCollection, TItem>::SaveToString() {
    if (!InitialLoadComplete) {
        engine::LogWarning("[{}] Not saved: the saved state has not been loaded yet",
                           ShortTypeName(typeid(TCollection)));
        return;
    }
    std::string state = OwnedStateString();
    if (state == _saveStr) return;
    _saveStr = state;
    SaveLoad::SetString(SaveKey, state);
}

template <typename TCollection, typename TItem>
TItem* ScriptableCollection<TCollection, TItem>::GetByID(int id) const {
    if (id < 0 || id >= static_cast<int>(Customizers.size())) return nullptr;
    return Customizers[static_cast<size_t>(id)].get();
}

template <typename TCollection, typename TItem>
int ScriptableCollection<TCollection, TItem>::GetIDByItem(const TItem& item) const {
    for (size_t i = 0; i < Customizers.size(); ++i)
        if (Customizers[i].get() == &item) return static_cast<int>(i);
    engine::LogError("[{}] Item not in list", ShortTypeName(typeid(TCollection)));
    return -1;
}

}  // namespace game
