/*
 * Saves and restores the state of one scene: its placed saveable objects, the copies made from
 * prefabList, and the car the player sits in. StartUp loads a stored world or writes a first save;
 * later saves come from a key press, a pause or a quit. SaveAll collects the three records in one
 * batch and writes them together, while LoadAll applies the placed objects, recreates the copies
 * and then seats the player. UniqueID ties records to objects, and the scene key selects both the
 * save file and the list of deleted ids.
 */
#include "frame/persistence/unified_save_load_manager.hpp"

#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "cars/owned/owned_car_component.hpp"
#include "cars/root/i_car_visual.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/save/data_folder.hpp"
#include "frame/bases/developer_settings.hpp"
#include "frame/persistence/deleted_object_manager.hpp"
#include "frame/persistence/dynamic_instance.hpp"
#include "frame/persistence/save_scene.hpp"
#include "frame/persistence/saveable_item.hpp"
#include "frame/persistence/unique_id.hpp"
#include "frame/persistence/vehicle_seat_hooks.hpp"
#include "player/hand/player_cell.hpp"
#include "player/weapons/weapon_slot_events.hpp"

namespace game {
namespace {

constexpr int kLayerRestoredBodies = 8;

// Every object of one scene, inactive ones included, depth-first in sibling
// order. The save and load look only here: another scene's objects are not theirs.
void ForEachInScene(engine::Scene scene, const std::function<void(engine::GameObject&)>& fn) {
    // A parent is visited before its children, and siblings in order. RemoveDynamic relies on this
    // to skip what lies below an object it has already marked, and RestoreDynamic to meet a
    // parent's record before its children's.
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& go) {
        fn(go);
        for (engine::Transform* child : go.GetTransform().Children()) walk(child->GetGameObject());
    };
    for (engine::GameObject* root : scene.GetRootGameObjects()) walk(*root);
}

// Id -> first object carrying it (in walk order), inactive ones included.
std::unordered_map<std::string, engine::GameObject*> IndexIds(engine::Scene scene) {
    std::unordered_map<std::string, engine::GameObject*> index;
    ForEachInScene(scene, [&](engine::GameObject& go) {
        if (auto* uid = go.GetComponent<UniqueID>(); uid && !uid->id.empty()) index.try_emplace(uid->id, &go);
    });
    return index;
}

// An empty id and an unknown id both give null. For a parent id the callers take null to mean that
// the object goes to the scene root.
engine::GameObject* Lookup(const std::unordered_map<std::string, engine::GameObject*>& index, const std::string& id) {
    if (id.empty()) return nullptr;
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

// Only the direct parent is asked. Empty means a root object or a parent without a UniqueID, so a
// parent needs that component for its children to be put back under it.
std::string ParentIdOf(const engine::GameObject& go) {
    engine::Transform* parent = go.GetTransform().Parent();
    if (!parent) return {};
    auto* uid = parent->GetGameObject().GetComponent<UniqueID>();
    return uid ? uid->id : std::string();
}

// Gives nullopt when there is no file, no such key or no list under it, but an empty vector for a
// stored empty list. StartUp depends on the difference: an empty list is still a world save and is
// loaded, whereas nullopt leads to a first save.
template <typename T>
std::optional<std::vector<T>> ReadList(engine::SaveFile* file, std::string_view key) {
    if (!file) return std::nullopt;
    const engine::Json* stored = file->Peek(key);
    if (!stored) return std::nullopt;
    if (!stored->is_array()) {
        engine::LogWarning("[UnifiedSaveLoadManager] \"{}\" in {} is not a list; it is ignored", key,
                           file->File().string());
        return std::nullopt;
    }
    // An item the reader rejects altogether is left out, so the result can be shorter than the
    // stored list.
    std::vector<T> out;
    out.reserve(stored->size());
    for (const engine::Json& item : *stored) {
        T record;
        // A damaged record keeps its defaults for what it lacks (logged by the reader).
        if (engine::JsonUtility::FromValueOverwrite(item, record, key)) out.push_back(std::move(record));
    }
    return out;
}

template <typename T>
engine::Json ToList(const std::vector<T>& records) {
    engine::Json list = engine::Json::array();
    for (const T& record : records) list.push_back(engine::JsonUtility::ToValue(record));
    return list;
}

void PlaceLocal(engine::GameObject& go, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    engine::Transform& t = go.GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
}

// An owned car's body is moved too, so the physics step does not put it back.
void PlaceCarBody(engine::GameObject& go, const glm::vec3& position, const glm::quat& rotation,
                  const glm::vec3& scale) {
    // A car without a Rigidbody only gets its scale here; its position and rotation are left as
    // the caller has set them through PlaceLocal.
    if (auto* body = go.GetComponent<engine::Rigidbody>()) {
        body->SetPosition(position);
        body->SetRotation(rotation);
    }
    go.GetTransform().SetLocalScale(scale);
}

}  // namespace

// The first SaveScene in walk order with a non-empty key names the scene, and the scene's own name
// is the fallback. The walk has no early exit, so the callback does nothing once a key is found. A
// changed key points to another save file and another deleted list.
std::string UnifiedSaveLoadManager::SceneKeyOf(engine::World& world, engine::Scene scene) {
    (void)world;
    std::string key;
    ForEachInScene(scene, [&](engine::GameObject& go) {
        if (!key.empty()) return;
        if (auto* s = go.GetComponent<SaveScene>()) key = s->_sceneKey;
    });
    return key.empty() ? scene.Name() : key;
}

// Opens the file on first use and keeps it, so a scene key that changes later does not move an
// already opened file. Returns null when the world has no data folder; callers must then treat
// reads as nothing stored and drop their writes.
engine::SaveFile* UnifiedSaveLoadManager::File() {
    if (_file) return _file.get();
    engine::World& world = GetWorld();
    if (world.DataDir().empty()) {
        engine::LogError("[UnifiedSaveLoadManager] no data folder: the world of '{}' is not saved", SceneKey());
        return nullptr;
    }
    _file = std::make_unique<engine::SaveFile>(engine::DataFolder::WorldSaveFile(world.DataDir(), SceneKey()));
    return _file.get();
}

// Opens a SaveFile of its own instead of going through File(), and tests only for the static key.
// A file holding just the dynamic list or the vehicle id does not count as a world save.
bool UnifiedSaveLoadManager::HasWorldSave(engine::World& world, engine::Scene scene) {
    if (world.DataDir().empty()) return false;
    engine::SaveFile file(engine::DataFolder::WorldSaveFile(world.DataDir(), SceneKeyOf(world, scene)));
    return file.HasKey(StaticKey);
}

std::optional<std::vector<ItemData_Save>> UnifiedSaveLoadManager::ReadStatic() {
    return ReadList<ItemData_Save>(File(), StaticKey);
}

std::optional<std::vector<DynamicData_Save>> UnifiedSaveLoadManager::ReadDynamic() {
    return ReadList<DynamicData_Save>(File(), DynamicKey);
}

std::optional<std::vector<DynamicData_Save>> UnifiedSaveLoadManager::ReadDynamicList(std::string_view key) {
    return ReadList<DynamicData_Save>(File(), key);
}

// Writes straight to the file and does not go through Write, so a batch opened by SaveAll does not
// collect it.
void UnifiedSaveLoadManager::WriteDynamicList(std::string_view key, const std::vector<DynamicData_Save>& records) {
    if (engine::SaveFile* file = File()) file->Save(key, ToList(records));
}

void UnifiedSaveLoadManager::Start() { StartCoroutine(StartUp()); }

engine::Routine UnifiedSaveLoadManager::StartUp() {
    // The deleted ids come first, since LoadStatic destroys objects by them and SaveStatic adds to
    // them.
    DeletedObjectManager::Load(GetWorld(), SceneKey());
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    // Only the presence of the list matters here; LoadAll reads it again to apply it.
    if (ReadStatic()) {
        LoadAll();
    } else {
        engine::LogWarning("[UnifiedSaveLoadManager] no world save for '{}': the scene starts as placed", SceneKey());
        SaveAll();
    }
    // Set last: until then OnApplicationPause and OnApplicationQuit do not save, so a scene that
    // has not been restored yet cannot overwrite the stored one.
    _startUpDone = true;
}

void UnifiedSaveLoadManager::Update() {
    engine::World& world = GetWorld();
    const bool save = world.Input().GetKeyDown(saveKey);
    const bool load = world.Input().GetKeyDown(loadKey);
    if (!save && !load) return;
    // Debug aids: a player build has the developer setting off.
    if (!DeveloperSettings::IsDeveloperMode(world)) return;
    // With both keys pressed in one frame the save runs first, and the load then reads back what
    // was just written.
    if (save) SaveAll();
    if (load) LoadAll();
}

void UnifiedSaveLoadManager::OnApplicationPause(bool paused) {
    engine::LogInfo("[UnifiedSaveLoadManager] OnApplicationPause({})", paused);
    // Only going into the pause saves, not coming back from it. A save in the middle of a load
    // would record a half-restored scene, hence the isLoading test.
    if (paused && _startUpDone && !isLoading) SaveAll();
}

void UnifiedSaveLoadManager::OnApplicationQuit() {
    engine::LogInfo("[UnifiedSaveLoadManager] OnApplicationQuit");
    if (_startUpDone && !isLoading) SaveAll();
}

// While SaveAll has a batch open, the record is only kept in memory. Without a batch it goes to
// the file at once, which is what happens when SaveStatic or SaveDynamic runs on its own.
void UnifiedSaveLoadManager::Write(std::string_view key, engine::Json value) {
    if (_batch) {
        (*_batch)[std::string(key)] = std::move(value);
        return;
    }
    if (engine::SaveFile* file = File()) file->Save(key, value);
}

void UnifiedSaveLoadManager::SaveAll() {
    // The three records go out in one write of the file.
    _batch = engine::Json::object();
    SaveStatic();
    SaveDynamic();
    engine::World& world = GetWorld();
    const VehicleSeatHooks& hooks = VehicleSeatHooks::Of(world);
    // Stays empty when there is no player, no car or no UniqueID on the car. The empty text is
    // written as well and replaces the id of an earlier save, so LoadAll does not seat the player
    // in a car he has left.
    std::string carId;
    engine::GameObject* player = Character ? Character.Get() : hooks.Player(world);
    if (player) {
        if (engine::GameObject* car = hooks.CarOf(*player)) {
            if (auto* uid = car->GetComponent<UniqueID>()) carId = uid->id;
        }
    }
    (*_batch)[std::string(PlayerVehicleKey)] = carId;
    // The batch is taken out and closed before the file is written, so later calls to Write reach
    // the file again. Without a file the collected records are dropped.
    engine::Json records = std::move(*_batch);
    _batch.reset();
    if (engine::SaveFile* file = File()) file->SaveMany(std::move(records));
    engine::LogInfo("[SaveAll] Финиш.");
}

// Writes the placed objects and works out which of them have vanished since the last save. With
// ids a, b and c stored and only a and c still in the scene, b goes to DeletedObjectManager, and
// the next load destroys the b that the scene places again. The old ids must be read before Write
// replaces the list.
void UnifiedSaveLoadManager::SaveStatic() {
    engine::World& world = GetWorld();
    const VehicleSeatHooks& hooks = VehicleSeatHooks::Of(world);
    // Only the ids of the stored list are needed: read them in place.
    std::vector<std::string> oldIds;
    const engine::SaveFile* file = File();
    if (const engine::Json* stored = file ? file->Peek(StaticKey) : nullptr; stored && stored->is_array()) {
        for (const engine::Json& item : *stored) {
            if (!item.is_object()) continue;
            auto id = item.find("id");
            if (id != item.end() && id->is_string()) oldIds.push_back(id->get<std::string>());
        }
    }

    std::vector<ItemData_Save> records;
    std::unordered_set<std::string> kept;
    ForEachInScene(GetGameObject().GetScene(), [&](engine::GameObject& go) {
        // Copies made from prefabs belong to CollectDynamic. Leaving them out here keeps an object
        // from being stored in both lists.
        if (!go.GetComponent<SaveableItem>() || go.GetComponent<DynamicInstance>()) return;
        auto* uid = go.GetComponent<UniqueID>();
        if (!uid) return;
        const engine::Transform& t = go.GetTransform();
        ItemData_Save r;
        r.id = uid->id;
        r.parentId = ParentIdOf(go);
        r.siblingIndex = t.GetSiblingIndex();
        r.localPosition = t.LocalPosition();
        r.localScale = t.LocalScale();
        r.localRotation = t.LocalRotation();
        r.isActive = go.ActiveSelf();
        if (auto* owned = go.GetComponent<OwnedCarComponent>(); owned && owned->onRepairStation) {
            // Lifted and hidden for a repair that a restart ends: it comes back where it stood.
            r.localPosition = owned->saveSpawnPosition;
            r.localRotation = owned->saveSpawnRotation;
            r.localScale = owned->saveSpawnScale;
            r.isActive = true;
        }
        // No value means the hooks have no control state for this object, and isPlayerInside keeps
        // its default.
        if (std::optional<bool> control = hooks.PlayerControlOf(go)) {
            r.isPlayerInside = *control;
            if (*control) engine::LogInfo("playerControll = {}", *control);
        }
        if (auto* cell = go.GetComponent<Inventory::PlayerCell>()) {
            r.isPlayer = true;
            r.isAnimStation = cell->isAnimstation;
            engine::LogInfo("playerSave isAnimStation = {}", r.isAnimStation);
        }
        kept.insert(r.id);
        records.push_back(std::move(r));
    });

    std::vector<std::string> vanished;
    for (const std::string& id : oldIds)
        if (!kept.contains(id)) vanished.push_back(id);
    // This has to happen before the list is replaced: the new list no longer names the vanished
    // ids, so a later save could not find them by comparison.
    if (!vanished.empty()) DeletedObjectManager::AddAll(world, SceneKey(), vanished);

    Write(StaticKey, ToList(records));
}

// Builds the records from the live scene without writing anything. The walk puts a parent's record
// ahead of its children's, an order RestoreDynamic needs to find parents that are copies
// themselves.
std::vector<DynamicData_Save> UnifiedSaveLoadManager::CollectDynamic() const {
    const VehicleSeatHooks& hooks = VehicleSeatHooks::Of(GetWorld());
    std::vector<DynamicData_Save> records;
    // Hidden objects count too: a car hidden during a repair must not be lost.
    ForEachInScene(GetGameObject().GetScene(), [&](engine::GameObject& go) {
        auto* dyn = go.GetComponent<DynamicInstance>();
        if (!dyn) return;
        const engine::Transform& t = go.GetTransform();
        DynamicData_Save r;
        r.prefabIndex = dyn->prefabIndex;
        r.parentId = ParentIdOf(go);
        if (auto* uid = go.GetComponent<UniqueID>()) r.uniqueID = uid->id;
        r.localPosition = t.LocalPosition();
        r.localRotation = t.LocalRotation();
        r.localScale = t.LocalScale();
        auto* owned = go.GetComponent<OwnedCarComponent>();
        const std::optional<bool> control = hooks.PlayerControlOf(go);
        // Only an object with both an OwnedCarComponent and a control state gets the car fields.
        // For the others carKey and breakdowns stay unset, which RestoreDynamic reads as an empty
        // key and no breakdowns.
        if (owned && control) {
            // The car is stored where it stood before the repair station moved it. No active flag
            // is recorded here, unlike in SaveStatic.
            if (owned->onRepairStation) {
                r.localPosition = owned->saveSpawnPosition;
                r.localRotation = owned->saveSpawnRotation;
                r.localScale = owned->saveSpawnScale;
            }
            r.carKey = owned->CarKey_OwnedCar;
            r.breakdowns = owned->Breakdowns;
            r.isPlayerInside = *control;
            if (owned->onRepairStation) engine::LogInfo("Save isPlayerInside + onRepairStation{}", *control);
            else engine::LogInfo("Save isPlayerInside + {}", *control);
        }
        records.push_back(std::move(r));
    });
    return records;
}

void UnifiedSaveLoadManager::SaveDynamic() {
    const std::vector<DynamicData_Save> records = CollectDynamic();
    // An empty list is written too: otherwise the last car sold would come back.
    Write(DynamicKey, ToList(records));
    engine::LogInfo("[SaveDynamic] Сохранено {} объектов с уникальными ID", records.size());
}

// Starts the delayed seating if the hooks accept the car and Character is set; otherwise it only
// logs which of the two is lacking. Both load passes use it, for objects saved with the player
// inside.
void UnifiedSaveLoadManager::SeatLater(engine::GameObject& car) {
    engine::LogInfo("d.isPlayerInside && occ != null");
    const VehicleSeatHooks& hooks = VehicleSeatHooks::Of(GetWorld());
    const bool vehicle = hooks.CanSeat(car);
    if (vehicle && Character) {
        StartCoroutine(WaitLoadPlayer(Character, &car));
        return;
    }
    if (!vehicle) engine::LogInfo("vehicle == null");
    if (!Character) engine::LogInfo("player == null");
}

// Destroys the objects on the deleted list, then applies each stored record to the object with the
// same id. Nothing is created here: a record without a matching object is skipped and not counted.
// With ten records, one of them deleted and two unmatched, it returns 7.
int UnifiedSaveLoadManager::LoadStatic() {
    engine::World& world = GetWorld();
    std::optional<std::vector<ItemData_Save>> stored = ReadStatic();
    if (!stored) {
        WeaponSlotEvents::OnEmptySlotSelected().Raise();
        engine::LogWarning("[LoadStatic] Нет данных");
        return 0;
    }
    const engine::Scene scene = GetGameObject().GetScene();
    const std::string sceneKey = SceneKey();
    const std::vector<std::string> deletedIds = DeletedObjectManager::Ids(world, sceneKey);
    const std::unordered_set<std::string> deleted(deletedIds.begin(), deletedIds.end());
    auto index = IndexIds(scene);
    for (const std::string& id : deletedIds) {
        engine::GameObject* go = Lookup(index, id);
        if (!go) continue;
        engine::LogInfo("Destroy object = {}", go->Name());
        world.Destroy(go);
        // A destroyed object stays in the scene until the frame ends, so its entry is dropped
        // here; otherwise a record could still find it as its target or its parent.
        index.erase(id);
    }

    int applied = 0;
    for (const ItemData_Save& r : *stored) {
        if (deleted.contains(r.id)) continue;
        engine::GameObject* go = Lookup(index, r.id);
        if (!go) continue;
        // Parents are looked up among hidden objects too: a hidden shelf keeps its items.
        engine::GameObject* parent = Lookup(index, r.parentId);
        // The parent is set first because the sibling index and the local placement below are
        // relative to it. SaveStatic stored the records in walk order, so the indices under one
        // parent are applied in ascending order.
        go->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false);
        go->GetTransform().SetSiblingIndex(r.siblingIndex);
        go->SetActive(r.isActive);
        PlaceLocal(*go, r.localPosition, r.localRotation, r.localScale);
        auto* owned = go->GetComponent<OwnedCarComponent>();
        if (owned) PlaceCarBody(*go, r.localPosition, r.localRotation, r.localScale);
        if (r.isPlayerInside && owned) SeatLater(*go);
        // An object on this layer with a Rigidbody is switched off while its scale and rotation
        // are set again, then switched on. It ends up active whatever its record says, and so does
        // an object saved with isAnimStation.
        if (go->Layer() == kLayerRestoredBodies && go->GetComponent<engine::Rigidbody>()) {
            go->SetActive(false);
            go->GetTransform().SetLocalScale(r.localScale);
            go->GetTransform().SetLocalRotation(r.localRotation);
            go->SetActive(true);
        } else if (r.isAnimStation) {
            go->SetActive(true);
        }
        ++applied;
    }

    Inventory::PlayerCell* hand = Inventory::PlayerCell::Instance();
    // The event is raised when the hand is missing or holds no target, as well as on the early
    // return for missing data, so listeners learn of the empty slot on either path.
    if (!hand || !hand->Target) {
        engine::LogInfo("Target == null");
        WeaponSlotEvents::OnEmptySlotSelected().Raise();
    } else {
        engine::LogInfo("Target.name = {}", hand->Target->Name());
    }
    engine::LogInfo("[LoadStatic] Применено к {}/{} объектов", applied, stored->size());
    return applied;
}

// Marks the copies for destruction and returns the topmost ones. They are still in the scene when
// this returns, so RestoreDynamic needs the set to tell them from objects that stay. The pointers
// serve for comparison within the same load and must not be kept beyond the frame.
std::unordered_set<const engine::GameObject*> UnifiedSaveLoadManager::RemoveDynamic() {
    engine::World& world = GetWorld();
    // Hidden copies go too, or a hidden car would be there twice after the load.
    std::unordered_set<const engine::GameObject*> removed;
    ForEachInScene(GetGameObject().GetScene(), [&](engine::GameObject& go) {
        // A copy below one already marked is skipped, since the entry of its ancestor covers it
        // whenever IsBelow is asked.
        if (!go.GetComponent<DynamicInstance>() || IsBelow(go, removed)) return;
        removed.insert(&go);
        world.Destroy(&go);
    });
    return removed;
}

// The walk up starts at the object itself, so a member of the set counts as below too.
bool UnifiedSaveLoadManager::IsBelow(const engine::GameObject& go,
                                     const std::unordered_set<const engine::GameObject*>& removed) {
    for (const engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (removed.contains(&t->GetGameObject())) return true;
    return false;
}

int UnifiedSaveLoadManager::LoadDynamic() {
    // Removal comes before the read, so the old copies are gone from the scene even when no list
    // is stored and the result is 0.
    const std::unordered_set<const engine::GameObject*> removed = RemoveDynamic();
    std::optional<std::vector<DynamicData_Save>> stored = ReadDynamic();
    if (!stored) {
        engine::LogWarning("[LoadDynamic] Нет сохранений");
        return 0;
    }
    const int loaded = RestoreDynamic(*stored, removed);
    engine::LogInfo("[LoadDynamic] Загружено {}/{} объектов", loaded, stored->size());
    return loaded;
}

// Makes one copy per usable record and returns how many were made. A record refers to its template
// by position in prefabList, so that order is part of the save format: reordering the list or
// inserting in the middle makes existing saves build other prefabs, while appending keeps them
// valid.
int UnifiedSaveLoadManager::RestoreDynamic(const std::vector<DynamicData_Save>& records,
                                           const std::unordered_set<const engine::GameObject*>& removed) {
    engine::World& world = GetWorld();
    const engine::Scene scene = GetGameObject().GetScene();
    // Objects being removed stay in the scene until the frame ends; they count as gone.
    std::unordered_map<std::string, engine::GameObject*> present;
    ForEachInScene(scene, [&](engine::GameObject& go) {
        if (IsBelow(go, removed)) return;
        if (auto* uid = go.GetComponent<UniqueID>(); uid && !uid->id.empty()) present.try_emplace(uid->id, &go);
    });

    int loaded = 0;
    for (const DynamicData_Save& r : records) {
        // An id already present means a surviving object or an earlier record with the same id,
        // and no second copy is made. Records without an id skip this test, so each of them gets
        // its own copy.
        if (!r.uniqueID.empty() && present.contains(r.uniqueID)) continue;
        // With three prefabs the indices 0 to 2 are accepted. A record outside the range, or one
        // whose slot is empty, is skipped without being counted.
        if (r.prefabIndex < 0 || r.prefabIndex >= static_cast<int>(prefabList.size())) continue;
        engine::GameObject* prefab = prefabList[static_cast<size_t>(r.prefabIndex)].Get();
        if (!prefab) continue;
        // Copies made earlier in this loop are found as well, because each one with an id is added
        // to the map below. A parent that is not found puts the copy at the scene root.
        engine::GameObject* parent = Lookup(present, r.parentId);
        engine::GameObject* go = world.Instantiate(*prefab, parent ? &parent->GetTransform() : nullptr, false);
        if (!go) continue;
        if (!parent && go->GetScene() != scene) {
            // A root copy lands in its template's scene: prefabList's templates belong in this one.
            engine::LogWarning("[LoadDynamic] '{}' was made outside its scene", go->Name());
        }
        PlaceLocal(*go, r.localPosition, r.localRotation, r.localScale);
        // Both components are added when the template lacks them. The id is overwritten so that
        // the copy does not keep its template's, and without a DynamicInstance CollectDynamic
        // would leave the copy out of the next save.
        auto* uid = go->GetComponent<UniqueID>();
        if (!uid) uid = go->AddComponent<UniqueID>();
        uid->id = r.uniqueID;
        auto* dyn = go->GetComponent<DynamicInstance>();
        if (!dyn) dyn = go->AddComponent<DynamicInstance>();
        dyn->prefabIndex = r.prefabIndex;
        if (!r.uniqueID.empty()) present.try_emplace(r.uniqueID, go);
        auto* owned = go->GetComponent<OwnedCarComponent>();
        if (owned) {
            PlaceCarBody(*go, r.localPosition, r.localRotation, r.localScale);
            owned->CarKey_OwnedCar = r.carKey.value_or(std::string());
            owned->Breakdowns = r.breakdowns.value_or(std::vector<Detail>{});
            // The visual is updated after the breakdowns are stored on the car, so both show the
            // same list.
            if (auto* visual = go->GetComponent<ICarVisual>()) visual->ApplyBreakdowns(owned->Breakdowns);
        }
        engine::LogInfo("isPlayerInside = {}", r.isPlayerInside);
        if (r.isPlayerInside && owned) SeatLater(*go);
        ++loaded;
    }
    return loaded;
}

// Restores in a fixed order: placed objects, then copies, then the player's seat, since the saved
// car may be one of the copies just made. isLoading is held throughout to keep pause and quit from
// saving the scene in between.
void UnifiedSaveLoadManager::LoadAll() {
    isLoading = true;
    // Cleared before the two load passes, which may start WaitLoadPlayer. That routine waits at
    // least a second, so it reads the flag only after the direct seating below has had its turn.
    _seatedByLoad = false;
    LoadStatic();
    LoadDynamic();
    engine::SaveFile* file = File();
    const std::string carId = file ? file->Load<std::string>(PlayerVehicleKey, "") : std::string();
    if (!carId.empty()) {
        engine::World& world = GetWorld();
        const VehicleSeatHooks& hooks = VehicleSeatHooks::Of(world);
        engine::GameObject* car = nullptr;
        ForEachInScene(GetGameObject().GetScene(), [&](engine::GameObject& go) {
            if (car || !go.ActiveInHierarchy()) return;
            if (auto* uid = go.GetComponent<UniqueID>(); uid && uid->id == carId) car = &go;
        });
        engine::GameObject* player = Character ? Character.Get() : hooks.Player(world);
        // The null tests stand first because CanSeat and Seat take references. Only a successful
        // seating sets the flag; after a failed one the delayed seating may still go ahead.
        if (car && player && hooks.CanSeat(*car) && hooks.Seat(*player, *car)) {
            _seatedByLoad = true;
            engine::LogInfo("[LoadAll] Игрок восстановлен в машине {}", car->Name());
        }
    }
    isLoading = false;
    engine::LogInfo("[LoadAll] Финиш.");
}

// The fallback for seating the player, started by SeatLater and run after the next frame and a
// further second. It does nothing if the direct seating in LoadAll has already succeeded.
engine::Routine UnifiedSaveLoadManager::WaitLoadPlayer(engine::Handle<engine::GameObject> player,
                                                       engine::Handle<engine::GameObject> vehicle) {
    co_await engine::NextFrame();
    co_await engine::WaitForSeconds(1.0);
    // Either object may have been destroyed during the wait, so both handles are tested again
    // before they are used.
    if (!player || !vehicle) co_return;
    const VehicleSeatHooks& hooks = VehicleSeatHooks::Of(GetWorld());
    // Seated at once through the saved car, or already in a car, or got out
    // since: a second seating would pull him back in.
    if (_seatedByLoad || hooks.CarOf(*player)) co_return;
    if (hooks.Seat(*player, *vehicle)) engine::LogInfo("[LoadDynamic] Игрок восстановлен в машине {}", vehicle->Name());
}

}  // namespace game
