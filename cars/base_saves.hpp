#pragma once
// Typed reads and writes of single values straight on the preference store,
// each write saved to disk at once. Base of the tuning mode's save objects.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/persistence/prefs_sync.hpp"

namespace game {

class BaseSaves {
public:
    static constexpr std::string_view PlayerLevelKey = "Player_Level_Key";
    static constexpr int MaxPlayerLevel = 25;

    BaseSaves() = default;
    virtual ~BaseSaves() = default;
    BaseSaves(const BaseSaves&) = delete;
    BaseSaves& operator=(const BaseSaves&) = delete;

    /// Created on first use and kept for the process (it holds no state).
    static BaseSaves& Instance();

    /// Supported kinds: int, float, std::string, bool (a stored integer, non-zero
    /// reads true). An absent key reads 0, 0, "" or false. Any other kind logs
    /// "There are no Saves" and gives T{}.
    template <typename T>
    T ReadData(std::string_view key) const;
    /// Stores `data` by the kinds above (text also from string_view or const
    /// char*), then watches the key and saves the store to disk. Any other kind
    /// stores nothing and logs "Wrong data type: ...", but still watches and saves.
    template <typename T>
    void WriteData(std::string_view key, const T& data);

    void SaveLevel(int level) { WriteData(PlayerLevelKey, level); }
    /// 0 before the first SaveLevel.
    int GetPlayerLevel() const { return ReadData<int>(PlayerLevelKey); }
    int GetMaxPlayerLevel() const { return MaxPlayerLevel; }

private:
    static engine::PrefStore* Prefs();
};

template <typename T>
T BaseSaves::ReadData(std::string_view key) const {
    engine::PrefStore* prefs = Prefs();
    if constexpr (std::is_same_v<T, int>) {
        return prefs ? prefs->GetInt(key, 0) : 0;
    } else if constexpr (std::is_same_v<T, float>) {
        return prefs ? prefs->GetFloat(key, 0.f) : 0.f;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return prefs ? prefs->GetString(key, "") : std::string();
    } else if constexpr (std::is_same_v<T, bool>) {
        return prefs && prefs->GetInt(key, 0) != 0;
    } else {
        engine::LogError("There are no Saves");
        return T{};
    }
}

template <typename T>
void BaseSaves::WriteData(std::string_view key, const T& data) {
    using V = std::decay_t<T>;
    engine::PrefStore* prefs = Prefs();
    if constexpr (std::is_same_v<V, int>) {
        if (prefs) prefs->SetInt(key, data);
    } else if constexpr (std::is_same_v<V, float>) {
        if (prefs) prefs->SetFloat(key, data);
    } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view> ||
                         std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        if (prefs) prefs->SetString(key, std::string_view(data));
    } else if constexpr (std::is_same_v<V, bool>) {
        if (prefs) prefs->SetInt(key, data ? 1 : 0);
    } else {
        engine::LogError("Wrong data type: Attempted to write type {}", engine::reflect_detail::TypeName(typeid(T)));
    }
    PrefsSync::AddKey(key);
    if (prefs) prefs->Save();
}

}  // namespace game
