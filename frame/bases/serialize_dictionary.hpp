#pragma once
// A dictionary edited as a list of pairs in scenes and assets.
#include <map>
#include <vector>

#include "engine/reflect/type_description.hpp"

namespace game::ListStringViewProperty::SD {

template <typename K, typename V>
struct ViewSD {
    K Key{};
    V Value{};
    static void Describe(engine::TypeBuilder<ViewSD>& t) {
        t.Field("Key", &ViewSD::Key);
        t.Field("Value", &ViewSD::Value);
    }
};

template <typename K, typename V>
class SerializeDictionary {
public:
    /// The pairs as edited.
    std::vector<ViewSD<K, V>> dictionary;

    /// The lookup as last built by Load (reading it does not rebuild it).
    const std::map<K, V>& Dictionary() const { return _dictionary; }
    /// Rebuilds the lookup in list order; of a key listed twice, the later value wins.
    void Load() {
        _dictionary.clear();
        for (const ViewSD<K, V>& pair : dictionary) _dictionary.insert_or_assign(pair.Key, pair.Value);
    }

    static void Describe(engine::TypeBuilder<SerializeDictionary>& t) {
        t.Field("dictionary", &SerializeDictionary::dictionary);
    }

private:
    std::map<K, V> _dictionary;
};

}  // namespace game::ListStringViewProperty::SD
