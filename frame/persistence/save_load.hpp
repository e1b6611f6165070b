#pragma once
// The store of the game's small values: every write goes to the preference
// store at once and is also queued; a debounced flush (at most one per 4 s)
// hands the queue to a remote copy, which this game does not keep, so the
// flush only moves the batch aside. Also runs the one start-up load of the
// keys listed in the "GameKeys" asset.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"

namespace game {

/// The keys the start-up load reads, in order (content: resources/GameKeys.json).
struct SaveKeysSO {
    std::vector<std::string> Keys;
    static void Describe(engine::TypeBuilder<SaveKeysSO>& t) { t.Field("Keys", &SaveKeysSO::Keys); }
};

class SaveLoad {
public:
    struct SaveData {
        std::string Key;
        std::string Value;
        bool operator==(const SaveData&) const = default;
    };
    using LoadCallback =
        std::function<void(const std::vector<std::string>& keys, const std::vector<std::string>& datas)>;

    static constexpr float SAVE_DELAY = 4.f;
    static constexpr std::string_view kKeysAssetName = "GameKeys";

    // The setters write the preference store of World::Current() without saving it
    // to disk (the store commits at the end of the frame; pause and quit save it).
    /// Nothing when the key already holds this integer (or is absent and value is 0).
    static void SetInt(std::string_view key, int value);
    /// Nothing when the key already holds this float (or is absent and value is 0).
    static void SetFloat(std::string_view key, float value);
    /// Nothing when the key already holds this non-empty text; "" is always written.
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.f);
    static std::string GetString(std::string_view key, std::string_view def = "");

    static void DeleteAllSaves();
    static void OnStorageDeleteCompleted(bool success);

    static void QueSave(SaveData saveData);
    static void ScheduleSave(float delay);
    static void ProceedSave();

    /// The first request of a run loads every listed key and calls `callback`
    /// with the keys and their texts; later requests are ignored.
    static void LoadFromServer(LoadCallback callback);
    static void LoadFromLocal();
    static void OnStorageGetCompleted(bool success, std::vector<std::string> datas);
    static void RepeatRequest();

    /// The key list, loaded from "GameKeys" on first use; null when the asset is missing.
    static std::shared_ptr<const SaveKeysSO> KeysSO();
    static void SetKeysSO(std::shared_ptr<const SaveKeysSO> keys);

    /// The store's value as text: an integer in decimal, a float in its shortest
    /// round-trip form, a text as itself, "" for an absent key.
    static std::string ReadAsText(std::string_view key);
    /// Shortest text that reads back as the same float ("1.5", "0.1"), invariant.
    static std::string FloatToText(float value);

    // State, for the frame's own checks and tests.
    static bool Inited();
    static const std::vector<SaveData>& SaveQue();
    static const std::vector<SaveData>& LastSaveQue();
    static bool SaveIsScheduled();
    static int LastSaveCall();
    static int Retries();
};

}  // namespace game
