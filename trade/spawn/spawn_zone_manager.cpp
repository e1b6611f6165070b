/*
 * Places locked garages with their pick-up zones: two scripted ones during the tutorial, later
 * random ones from a timed loop. Start picks the flow from the stored completion flag, either
 * starting the loop or restoring the tutorial zones from their files; the tutorial's hooks trigger
 * the rest while the component is enabled. A placement goes in a fixed order: garage, zone object,
 * Initialize with that garage, then the breakdowns for both. Zones and garages are held by handles
 * that read as none once the object is gone, so they are tested before use. An ending zone calls
 * back to free its slot and file, or its spawn point.
 */
#include "trade/spawn/spawn_zone_manager.hpp"

#include <algorithm>
#include <system_error>

#include "driving/overlay/minimap_renderer.hpp"
#include "driving/overlay/minimap_routes.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/save/atomic_file.hpp"
#include "engine/util/random.hpp"
#include "orders/tutorial/tutorial_hooks.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "trade/spawn/spawn_zone.hpp"

namespace game {
namespace {

// The handle reads as none once the spawner is gone, so nothing has to empty the slot on
// destruction.
engine::Handle<SpawnZoneManager>& InstanceSlot() {
    static engine::ResettableStatic<engine::Handle<SpawnZoneManager>> slot;
    return *slot;
}

// An unassigned or vanished marker gives the fallback, which is the world origin unless the caller
// passes something better, as LoadTutorialZone does with the saved centre.
glm::vec3 PositionOf(const engine::Handle<engine::Transform>& marker, glm::vec3 fallback = glm::vec3(0.f)) {
    const engine::Transform* t = marker.Get();
    return t ? t->Position() : fallback;
}

}  // namespace

SpawnZoneManager* SpawnZoneManager::Instance() { return InstanceSlot().Get(); }

// Only settings are described. Run state such as the active list, the used points and the tutorial
// slots is left out and is rebuilt by Start, the hooks and the save files.
void SpawnZoneManager::Describe(engine::TypeBuilder<SpawnZoneManager>& t) {
    t.Field("prefabSpawnPoints", &SpawnZoneManager::prefabSpawnPoints);
    t.Field("spawnInterval", &SpawnZoneManager::spawnInterval);
    t.Field("maxZones", &SpawnZoneManager::maxZones);
    t.Field("zoneRadius", &SpawnZoneManager::zoneRadius);
    t.Field("zonePrefab", &SpawnZoneManager::zonePrefab);
    t.Field("zoneConfigs", &SpawnZoneManager::zoneConfigs);
    t.Field("infoPanelUI", &SpawnZoneManager::infoPanelUI);
    t.Field("minimapRenderer", &SpawnZoneManager::minimapRenderer);
    t.Field("minimapRoutes", &SpawnZoneManager::minimapRoutes);
    t.Field("tutorialCompleteKey", &SpawnZoneManager::tutorialCompleteKey);
    t.Field("tutorialSpawnPoint", &SpawnZoneManager::tutorialSpawnPoint);
    t.Field("tutorialZoneSpawnPoint", &SpawnZoneManager::tutorialZoneSpawnPoint);
    t.Field("tutorialZoneConfig", &SpawnZoneManager::tutorialZoneConfig);
    t.Field("tutorialZoneRadius", &SpawnZoneManager::tutorialZoneRadius);
    t.Field("tutorial2SpawnPoint", &SpawnZoneManager::tutorial2SpawnPoint);
    t.Field("tutorial2ZoneSpawnPoint", &SpawnZoneManager::tutorial2ZoneSpawnPoint);
    t.Field("tutorial2ZoneConfig", &SpawnZoneManager::tutorial2ZoneConfig);
    t.Field("tutorial2ZoneRadius", &SpawnZoneManager::tutorial2ZoneRadius);
    t.Field("tutorial2InnerMargin", &SpawnZoneManager::tutorial2InnerMargin);
}

// The last spawner to awake takes the slot; an earlier copy stays alive but fails IsInstance and
// then ignores the end of the tutorial.
void SpawnZoneManager::Awake() { InstanceSlot() = this; }

void SpawnZoneManager::OnEnable() {
    TutorialHooks::SpawnTutorialSetup().Add(this, &SpawnZoneManager::SpawnTutorialSetup);
    TutorialHooks::SpawnTutorialSetup2().Add(this, &SpawnZoneManager::SpawnTutorialSetup2);
    TutorialHooks::TutorialZonesDone().Add(this, &SpawnZoneManager::OnTutorialZonesDone);
}

// Must mirror OnEnable pair by pair, or a hook would go on calling a disabled spawner.
void SpawnZoneManager::OnDisable() {
    TutorialHooks::SpawnTutorialSetup().Remove(this, &SpawnZoneManager::SpawnTutorialSetup);
    TutorialHooks::SpawnTutorialSetup2().Remove(this, &SpawnZoneManager::SpawnTutorialSetup2);
    TutorialHooks::TutorialZonesDone().Remove(this, &SpawnZoneManager::OnTutorialZonesDone);
}

void SpawnZoneManager::OnTutorialZonesDone() {
    // The tutorial talks to the spawner of the world, not to every copy of it.
    if (!IsInstance()) return;
    // Runs first so that ended zones lose their slots and files; a second zone still running keeps
    // both until its own expiry action.
    HandleTutorialZoneExpired(nullptr);
    StartRandomSpawningNow();
}

void SpawnZoneManager::Start() {
    // An unset key reads as 0, which counts as a tutorial still in progress.
    if (GetWorld().Prefs().GetInt(tutorialCompleteKey, 0) == 1) {
        StartRandomSpawningNow();
        return;
    }
    // The results are not needed: without a usable file the slot stays empty and the tutorial's
    // set-up hook makes the zone, while a restored zone makes that hook return early.
    LoadTutorialZone();
    LoadTutorialZone2();
}

// Saves on pausing only, not on resuming, and only zone 1. Zone 2 keeps the file written at its
// set-up, so with a lifetime of 60 s and a restart after 20 s zone 1 returns with 40 s and zone 2
// with 60 s.
void SpawnZoneManager::OnApplicationPause(bool paused) {
    if (paused) SaveTutorialZone();
}

void SpawnZoneManager::OnApplicationQuit() { SaveTutorialZone(); }

std::filesystem::path SpawnZoneManager::DataFile(std::string_view name) const {
    const std::filesystem::path& dir = GetWorld().DataDir();
    // Callers must test for the empty path; joining the name to an empty folder would point into
    // the working directory instead.
    if (dir.empty()) return {};
    return dir / std::string(name);
}

// Random zones only, in the order they were placed; the tutorial zones live in their own slots.
// Entries whose zone is gone are skipped here and pruned by SpawnRandomZone.
std::vector<SpawnZone*> SpawnZoneManager::ActiveZones() const {
    std::vector<SpawnZone*> zones;
    for (const auto& handle : _activeZones)
        if (SpawnZone* zone = handle.Get()) zones.push_back(zone);
    return zones;
}

bool SpawnZoneManager::RandomSpawning() const {
    // The handle is empty before the first start, and one that was set may belong to a routine
    // that has since stopped; in both cases a new loop may be started.
    return _spawnRoutine && GetWorld().Routines().IsRunning(_spawnRoutine);
}

std::vector<DetailDTO> SpawnZoneManager::BuildBreakdownsFromConfig(const ZoneConfig& config) {
    std::vector<DetailDTO> list;
    for (const Detail& d : config.fixedBreakdowns)
        if (!d.PlaceDetail.empty()) list.push_back({d.PlaceDetail, d.Breakdown, d.Missing});
    return list;
}

engine::GameObject* SpawnZoneManager::PlaceGarage(const ZoneConfig& config, glm::vec3 position, glm::quat rotation) {
    const engine::GameObject* prefab = config.GaragePrefab.Get();
    if (!prefab) return nullptr;
    engine::GameObject* garage = GetWorld().Instantiate(*prefab);
    if (!garage) return nullptr;
    garage->GetTransform().SetPositionAndRotation(position, rotation);
    // A garage without the IZoneGarage interface is still placed and returned, just not filled.
    if (auto* filler = garage->GetComponent<IZoneGarage>()) filler->FillFromZone(config);
    return garage;
}

SpawnZone* SpawnZoneManager::PlaceZone(glm::vec3 position) {
    const engine::GameObject* prefab = zonePrefab.Get();
    if (!prefab) return nullptr;
    engine::GameObject* zoneObject = GetWorld().Instantiate(*prefab);
    if (!zoneObject) return nullptr;
    // glm::quat takes w first, so (1, 0, 0, 0) means no rotation.
    zoneObject->GetTransform().SetPositionAndRotation(position, glm::quat(1.f, 0.f, 0.f, 0.f));
    auto* zone = zoneObject->GetComponent<SpawnZone>();
    // A template without the component still works; the added one brings its default lifetime of
    // 60 s.
    if (!zone) zone = zoneObject->AddComponent<SpawnZone>();
    return zone;
}

// The zone stores the list, where the tutorial saves read it back, and the garage gets the zone's
// converted copy, so both describe the same car. Without a garage only the zone is given it.
void SpawnZoneManager::GiveBreakdowns(SpawnZone& zone, engine::GameObject* garage, std::vector<DetailDTO> breakdowns) {
    zone.SetBreakdownsDTO(std::move(breakdowns));
    if (!garage) return;
    if (auto* filler = garage->GetComponent<IZoneGarage>()) filler->SetZoneBreakdowns(zone.GetBreakdownsAsDetails());
}

void SpawnZoneManager::StartRouteTo(engine::GameObject* target) {
    MinimapRoutes* routes = minimapRoutes.Get();
    if (!routes || !target) return;
    // Set before StartRoute so that the route is started with the new destination in place.
    routes->destination = &target->GetTransform();
    routes->StartRoute();
}

void SpawnZoneManager::SpawnTutorialSetup() {
    engine::LogInfo("SpawnTutorialSetup");
    if (!zonePrefab || !tutorialZoneConfig.GaragePrefab) {
        engine::LogWarning("[SpawnZoneManager] Tutorial setup not assigned.");
        return;
    }
    // Holds for a zone restored by Start as well as for one made by an earlier call, so the hook
    // may be raised again.
    if (_tutorialZone1) return;
    const glm::vec3 garagePos = PositionOf(tutorialSpawnPoint);
    engine::GameObject* garage = PlaceGarage(tutorialZoneConfig, garagePos, glm::quat(1.f, 0.f, 0.f, 0.f));
    _tutorialGarage1 = garage;
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        // These stages point the player at the garage. A tutorial with fewer stages is allowed:
        // with five, only 1 and 2 are set and 8 is skipped.
        for (int stage : {1, 2, 8})
            if (stage < tutorial->StageCount()) tutorial->stages[static_cast<std::size_t>(stage)].targetObject = garage;
    }
    const glm::vec3 center = PositionOf(tutorialZoneSpawnPoint);
    SpawnZone* zone = PlaceZone(center);
    if (!zone) return;
    _tutorialZone1 = zone;
    // The two -1 values mean no entry of zoneConfigs and no random spawn point. The zone's own
    // lifetime is passed as its starting time.
    zone->Initialize(
        tutorialZoneConfig, -1, minimapRenderer.Get(), infoPanelUI.Get(), [this] { OnTutorialZoneDestroyed(); }, -1,
        center, tutorialZoneRadius, garage, zone->lifetime, true);
    GiveBreakdowns(*zone, garage, BuildBreakdownsFromConfig(tutorialZoneConfig));
    // Comes after GiveBreakdowns so that the file holds the breakdowns too.
    SaveTutorialZone();
}

void SpawnZoneManager::SpawnTutorialSetup2() {
    engine::LogInfo("SpawnTutorialSetup2");
    if (!zonePrefab || !tutorial2ZoneConfig.GaragePrefab) {
        engine::LogWarning("[SpawnZoneManager] Tutorial zone 2 setup not assigned.");
        return;
    }
    if (_tutorialZone2) return;
    const glm::vec3 base = PositionOf(tutorial2SpawnPoint);
    // Keeps the garage at least the margin inside the zone's edge: radius 10 and margin 1 give
    // offsets of up to 9. A margin larger than the radius gives 0, which centres the zone on the
    // garage.
    const float r = std::max(0.f, tutorial2ZoneRadius - tutorial2InnerMargin);
    const glm::vec2 circle = engine::Random::InsideUnitCircle();
    const engine::Transform* marker = tutorial2SpawnPoint.Get();
    engine::GameObject* garage =
        PlaceGarage(tutorial2ZoneConfig, base, marker ? marker->Rotation() : glm::quat(1.f, 0.f, 0.f, 0.f));
    _tutorialGarage2 = garage;
    StartRouteTo(garage);
    SpawnZone* zone = PlaceZone(PositionOf(tutorial2ZoneSpawnPoint));
    if (!zone) return;
    _tutorialZone2 = zone;
    // The zone object stays at its marker; only the centre it keeps carries the offset.
    const glm::vec3 center = base + glm::vec3(r * circle.x, 0.f, r * circle.y);
    // The circle's second coordinate went to z, so the centre keeps the marker's height: r = 9 and
    // a circle point of (0.5, -0.5) shift it by 4.5 in x and -4.5 in z.
    zone->Initialize(
        tutorial2ZoneConfig, -1, minimapRenderer.Get(), infoPanelUI.Get(), [this] { OnTutorialZone2Destroyed(); }, -1,
        center, tutorial2ZoneRadius, garage, zone->lifetime, false);
    GiveBreakdowns(*zone, garage, BuildBreakdownsFromConfig(tutorial2ZoneConfig));
    SaveTutorialZone2();
}

void SpawnZoneManager::HandleTutorialZoneExpired(SpawnZone* zone) {
    // A zone already gone reads as none, so a call with none clears exactly the slots
    // whose zone has ended and leaves a running one alone.
    if (_tutorialZone1.Get() == zone) ForgetTutorialZone(_tutorialZone1, _tutorialGarage1, kTutorial1File);
    // Tested independently of the first slot, because a call with none can match both.
    if (_tutorialZone2.Get() == zone) ForgetTutorialZone(_tutorialZone2, _tutorialGarage2, kTutorial2File);
}

// Only forgets the pair: neither object is destroyed here. Both handles are references to the
// member slots and are emptied in place. Repeating it on an empty slot does no harm, since a file
// that is already missing is not an error.
void SpawnZoneManager::ForgetTutorialZone(engine::Handle<SpawnZone>& zone, engine::Handle<engine::GameObject>& garage,
                                          std::string_view file) {
    // The pointer has to be read before the slot is emptied below.
    if (SpawnZone* running = zone.Get())
        std::erase_if(_activeZones, [running](const engine::Handle<SpawnZone>& h) { return h.Get() == running; });
    zone = nullptr;
    garage = nullptr;
    TryDeleteTutorialSave(file);
}

// Handed to Initialize as the expiry action of zone 1, for a new zone and a restored one alike;
// zone 2 has its counterpart below.
void SpawnZoneManager::OnTutorialZoneDestroyed() {
    ForgetTutorialZone(_tutorialZone1, _tutorialGarage1, kTutorial1File);
}

void SpawnZoneManager::OnTutorialZone2Destroyed() {
    ForgetTutorialZone(_tutorialZone2, _tutorialGarage2, kTutorial2File);
}

// May be called repeatedly: the running check keeps it to one loop, and a leftover file of zone 1
// is removed on each start after the tutorial.
void SpawnZoneManager::StartRandomSpawningNow() {
    TryDeleteTutorialSave(kTutorial1File);
    if (!RandomSpawning()) _spawnRoutine = StartCoroutine(SpawnRoutine());
    engine::LogInfo("StartRandomSpawningNow");
}

engine::Routine SpawnZoneManager::SpawnRoutine() {
    while (true) {
        // Spawns before waiting, so with an interval of 30 s the rounds fall at 0, 30 and 60 s. A
        // round that can place nothing simply waits for the next one.
        SpawnRandomZone();
        co_await engine::WaitForSeconds(spawnInterval);
    }
}

void SpawnZoneManager::SpawnRandomZone() {
    // Pruned before counting, so a zone that vanished without its expiry action does not take up
    // one of the maxZones places.
    std::erase_if(_activeZones, [](const engine::Handle<SpawnZone>& h) { return !h; });
    if (static_cast<int>(_activeZones.size()) >= maxZones) return;
    std::vector<int> candidates;
    // A point qualifies if its marker exists, no running zone uses it and it was not the last one
    // chosen. With points 0, 1 and 2, point 2 in use and 0 chosen last, only 1 remains.
    for (int i = 0; i < static_cast<int>(prefabSpawnPoints.size()); ++i)
        if (prefabSpawnPoints[static_cast<std::size_t>(i)] && !_usedPoints.contains(i) && i != _lastSpawnPoint)
            candidates.push_back(i);
    if (candidates.empty()) return;
    if (zoneConfigs.empty()) {
        engine::LogError("[SpawnZoneManager] no zone configurations: no pick-up zone can be placed");
        return;
    }
    // Relies on Range leaving out its upper end: three candidates give index 0, 1 or 2.
    const int point =
        candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    const int configIndex = engine::Random::Range(0, static_cast<int>(zoneConfigs.size()));
    const ZoneConfig& cfg = zoneConfigs[static_cast<std::size_t>(configIndex)];
    // Dereferenced without a test because the candidate list holds only points whose marker was
    // found alive just above.
    const engine::Transform& marker = *prefabSpawnPoints[static_cast<std::size_t>(point)].Get();
    engine::GameObject* garage = PlaceGarage(cfg, marker.Position(), marker.Rotation());
    // The offset is at most zoneRadius, so the garage never lies outside the circle around the
    // centre.
    const glm::vec2 circle = engine::Random::InsideUnitCircle() * zoneRadius;
    const glm::vec3 center = marker.Position() + glm::vec3(circle.x, 0.f, circle.y);
    SpawnZone* zone = PlaceZone(center);
    if (!zone) {
        engine::LogError("[SpawnZoneManager] no zone template: no pick-up zone can be placed");
        // Without its zone nothing would ever remove this garage. The point is not yet marked as
        // used, so it stays available.
        if (garage) GetWorld().Destroy(garage);
        return;
    }
    _usedPoints.insert(point);
    _lastSpawnPoint = point;
    engine::Handle<SpawnZone> handle = zone;
    zone->Initialize(
        cfg, configIndex, minimapRenderer.Get(), infoPanelUI.Get(),
        [this, handle, point] {
            // Handle and point are captured by value, as the locals are long gone when the zone
            // ends. Freeing the point does not lift the bar on the last chosen one.
            std::erase_if(_activeZones, [&](const engine::Handle<SpawnZone>& h) { return h == handle; });
            _usedPoints.erase(point);
        },
        point, center, zoneRadius, garage, zone->lifetime, false);
    GiveBreakdowns(*zone, garage, BuildBreakdownsFromConfig(cfg));
    _activeZones.push_back(handle);
}

void SpawnZoneManager::TryDeleteTutorialSave(std::string_view name) {
    const std::filesystem::path file = DataFile(name);
    if (file.empty()) return;
    std::error_code ec;
    // The error_code overload does not throw, and a missing file leaves ec clear, so the warning
    // appears only for a real failure.
    std::filesystem::remove(file, ec);
    if (ec) engine::LogWarning("[SpawnZoneManager] could not delete {}: {}", file.string(), ec.message());
}

void SpawnZoneManager::WriteTutorialSave(std::string_view name, const TutorialZoneSave& save) {
    const std::filesystem::path file = DataFile(name);
    if (file.empty()) {
        engine::LogError("[SpawnZoneManager] no data folder: {} is not written", name);
        return;
    }
    // A failed write is logged and play goes on; the only loss is the restore after a restart.
    if (!engine::WriteFileAtomic(file, engine::JsonUtility::ToJson(save, true)))
        engine::LogError("[SpawnZoneManager] could not write {}", file.string());
}

std::optional<TutorialZoneSave> SpawnZoneManager::ReadTutorialSave(std::string_view name) {
    const std::filesystem::path file = DataFile(name);
    // No file is the normal case on a first run, so it is not logged.
    if (file.empty() || !std::filesystem::exists(file)) return std::nullopt;
    std::optional<std::string> text = engine::ReadFile(file);
    TutorialZoneSave save;
    if (!text || !engine::JsonUtility::FromJsonOverwrite(*text, save, file.string())) {
        // A damaged file restores nothing; the tutorial stage makes the zone again when it runs.
        engine::LogWarning("[SpawnZoneManager] {} could not be read; the zone is not restored", file.string());
        return std::nullopt;
    }
    return save;
}

void SpawnZoneManager::SaveTutorialZone() {
    const SpawnZone* zone = _tutorialZone1.Get();
    // Without a running zone the existing file is left untouched, not overwritten with an empty
    // record.
    if (!zone) return;
    TutorialZoneSave save;
    save.zoneCenter = zone->ZoneCenter();
    save.garagePos = PositionOf(tutorialSpawnPoint);
    save.timeRemaining = zone->TimeRemaining();
    // No stored list is written as an empty one, which LoadTutorialZone answers with the
    // configured breakdowns.
    save.breakdowns = zone->GetBreakdownsDTO().value_or(std::vector<DetailDTO>{});
    WriteTutorialSave(kTutorial1File, save);
}

void SpawnZoneManager::SaveTutorialZone2() {
    const SpawnZone* zone = _tutorialZone2.Get();
    if (!zone) return;
    TutorialZoneSave save;
    save.zoneCenter = zone->ZoneCenter();
    const engine::GameObject* garage = _tutorialGarage2.Get();
    // Read from the garage itself, with the zone's centre standing in when the garage is gone.
    save.garagePos = garage ? garage->GetTransform().Position() : zone->ZoneCenter();
    save.timeRemaining = zone->TimeRemaining();
    save.breakdowns = zone->GetBreakdownsDTO().value_or(std::vector<DetailDTO>{});
    WriteTutorialSave(kTutorial2File, save);
}

bool SpawnZoneManager::LoadTutorialZone() {
    std::optional<TutorialZoneSave> save = ReadTutorialSave(kTutorial1File);
    if (!save) return false;
    engine::GameObject* garage = PlaceGarage(tutorialZoneConfig, save->garagePos, glm::quat(1.f, 0.f, 0.f, 0.f));
    _tutorialGarage1 = garage;
    // The saved centre serves as the object's position only when the marker is missing.
    SpawnZone* zone = PlaceZone(PositionOf(tutorialZoneSpawnPoint, save->zoneCenter));
    if (!zone) return false;
    _tutorialZone1 = zone;
    // Resumes with the saved time; a saved time of 0 or below makes Initialize grant the full
    // lifetime.
    zone->Initialize(
        tutorialZoneConfig, -1, minimapRenderer.Get(), infoPanelUI.Get(), [this] { OnTutorialZoneDestroyed(); }, -1,
        save->zoneCenter, tutorialZoneRadius, garage, save->timeRemaining, true);
    GiveBreakdowns(*zone, garage,
                   save->breakdowns.empty() ? BuildBreakdownsFromConfig(tutorialZoneConfig) : save->breakdowns);
    return true;
}

bool SpawnZoneManager::LoadTutorialZone2() {
    std::optional<TutorialZoneSave> save = ReadTutorialSave(kTutorial2File);
    if (!save) return false;
    const engine::Transform* marker = tutorial2SpawnPoint.Get();
    engine::GameObject* garage = PlaceGarage(tutorial2ZoneConfig, PositionOf(tutorial2SpawnPoint),
                                             marker ? marker->Rotation() : glm::quat(1.f, 0.f, 0.f, 0.f));
    _tutorialGarage2 = garage;
    SpawnZone* zone = PlaceZone(PositionOf(tutorial2ZoneSpawnPoint));
    if (!zone) return false;
    _tutorialZone2 = zone;
    // The centre comes from the file, so the random offset chosen at set-up survives the restart
    // instead of being drawn again.
    zone->Initialize(
        tutorial2ZoneConfig, -1, minimapRenderer.Get(), infoPanelUI.Get(), [this] { OnTutorialZone2Destroyed(); }, -1,
        save->zoneCenter, tutorial2ZoneRadius, garage, save->timeRemaining, false);
    StartRouteTo(garage);
    // An empty saved list is not handed over, so the garage keeps whatever FillFromZone gave it.
    if (!save->breakdowns.empty()) GiveBreakdowns(*zone, garage, save->breakdowns);
    return true;
}

}  // namespace game
