#pragma once
// The world save of one scene: where the placed objects stand, which of them
// are gone, the objects made at run time (cars with their key and
// breakdowns) and the car the player sat in. Each scene keeps its own
// world-save file and deleted-object list, so scenes never touch each other's
// objects. Loads once, two frame ends after the scene starts (a baseline save
// when there is nothing to load); saves on pause and on quit.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/input/key.hpp"
#include "engine/reflect/json.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/save/save_file.hpp"
#include "frame/persistence/world_save_records.hpp"

namespace game {

class UnifiedSaveLoadManager final : public engine::Component {
public:
    static constexpr std::string_view StaticKey = "StaticItems";
    static constexpr std::string_view DynamicKey = "DynamicItems";
    static constexpr std::string_view PlayerVehicleKey = "PlayerVehicleID";

    /// Set during LoadAll; saves on pause and quit are skipped meanwhile.
    bool isLoading = false;
    /// The player's object carrying the vehicle package's enter-and-exit component.
    engine::Handle<engine::GameObject> Character;
    /// Templates of every dynamic object; DynamicInstance::prefabIndex indexes it.
    std::vector<engine::Handle<engine::GameObject>> prefabList;
    /// Debug keys; they act only with the developer setting on.
    engine::Key saveKey = engine::Key::K;
    engine::Key loadKey = engine::Key::L;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void SaveAll();
    void LoadAll();
    void SaveStatic();
    void SaveDynamic();
    /// Returns the number of records applied.
    int LoadStatic();
    /// Returns the number of objects made.
    int LoadDynamic();

    /// Records of the scene's dynamic objects, hidden ones included.
    std::vector<DynamicData_Save> CollectDynamic() const;
    /// Destroys the scene's dynamic objects (at the end of the frame); returns them.
    std::unordered_set<const engine::GameObject*> RemoveDynamic();
    /// Makes the objects of the records that are not in the scene (objects in
    /// `removed` count as gone); returns how many were made.
    int RestoreDynamic(const std::vector<DynamicData_Save>& records,
                       const std::unordered_set<const engine::GameObject*>& removed);

    /// Dynamic records under any key of the scene's file (the testing aid's own key).
    std::optional<std::vector<DynamicData_Save>> ReadDynamicList(std::string_view key);
    void WriteDynamicList(std::string_view key, const std::vector<DynamicData_Save>& records);

    /// Seats the player in a restored car one frame and 1 s of game time later,
    /// unless he has been seated meanwhile or sits in a car.
    engine::Routine WaitLoadPlayer(engine::Handle<engine::GameObject> player,
                                   engine::Handle<engine::GameObject> vehicle);

    /// The scene's own key: its SaveScene's key, else the scene's name.
    static std::string SceneKeyOf(engine::World& world, engine::Scene scene);
    std::string SceneKey() const { return SceneKeyOf(GetWorld(), GetGameObject().GetScene()); }
    /// The scene's world-save file (null, logged, without a data folder).
    engine::SaveFile* File();
    /// Whether the scene has a world save ("StaticItems" in its file).
    static bool HasWorldSave(engine::World& world, engine::Scene scene);
    /// The start-up load or baseline save has run.
    bool StartUpDone() const { return _startUpDone; }

    static void Describe(engine::TypeBuilder<UnifiedSaveLoadManager>& t) {
        t.Field("Character", &UnifiedSaveLoadManager::Character);
        t.Field("prefabList", &UnifiedSaveLoadManager::prefabList);
        t.Field("saveKey", &UnifiedSaveLoadManager::saveKey);
        t.Field("loadKey", &UnifiedSaveLoadManager::loadKey);
    }

private:
    engine::Routine StartUp();
    static bool IsBelow(const engine::GameObject& go, const std::unordered_set<const engine::GameObject*>& removed);
    std::optional<std::vector<ItemData_Save>> ReadStatic();
    std::optional<std::vector<DynamicData_Save>> ReadDynamic();
    void SeatLater(engine::GameObject& car);
    /// Stores one record, or keeps it for SaveAll's single write.
    void Write(std::string_view key, engine::Json value);

    std::unique_ptr<engine::SaveFile> _file;
    std::optional<engine::Json> _batch;
    bool _startUpDone = false;
    /// LoadAll seated the player through "PlayerVehicleID": the delayed seating then stays away.
    bool _seatedByLoad = false;
};

}  // namespace game
