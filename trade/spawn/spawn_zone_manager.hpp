#pragma once
// The world-job spawner of the garage world: the two scripted pick-up zones
// of the tutorial (each with its locked garage, kept in its own file in the
// data folder, "tutorial_zone_1.json" and "tutorial_zone_2.json", so a restart
// during the tutorial brings it back), and once the tutorial is complete the
// loop that places a garage and its zone at a free spawn point every
// spawnInterval seconds, at most maxZones at a time.
//
// One per world scene; Instance() is the last one created and reads as none
// once it is gone (callers test it). It answers the tutorial's seams
// (TutorialHooks): the two tutorial set-ups and the hand-over to the random
// zones when the tutorial completes.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "driving/overlay/minimap_renderer.hpp"
#include "driving/overlay/minimap_routes.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/routine/task.hpp"
#include "trade/spawn/zone_records.hpp"

namespace game {

class SpawnZone;

class SpawnZoneManager final : public engine::Component {
public:
    static constexpr std::string_view kTutorial1File = "tutorial_zone_1.json";
    static constexpr std::string_view kTutorial2File = "tutorial_zone_2.json";

    /// The spawner of the loaded world; null in scenes without one.
    static SpawnZoneManager* Instance();

    /// Where garages of random zones may stand.
    std::vector<engine::Handle<engine::Transform>> prefabSpawnPoints;
    float spawnInterval = 30.f;
    int maxZones = 5;
    float zoneRadius = 10.f;
    /// The zone object's template.
    engine::Handle<engine::GameObject> zonePrefab;
    std::vector<ZoneConfig> zoneConfigs;
    engine::Handle<engine::GameObject> infoPanelUI;
    engine::Handle<MinimapRenderer> minimapRenderer;
    engine::Handle<MinimapRoutes> minimapRoutes;
    std::string tutorialCompleteKey = "Tutorial_Complete";

    engine::Handle<engine::Transform> tutorialSpawnPoint;
    engine::Handle<engine::Transform> tutorialZoneSpawnPoint;
    ZoneConfig tutorialZoneConfig;
    float tutorialZoneRadius = 10.f;
    engine::Handle<engine::Transform> tutorial2SpawnPoint;
    engine::Handle<engine::Transform> tutorial2ZoneSpawnPoint;
    ZoneConfig tutorial2ZoneConfig;
    float tutorial2ZoneRadius = 10.f;
    float tutorial2InnerMargin = 1.f;

    /// Tutorial zone 1 and its garage, once (logged "SpawnTutorialSetup").
    void SpawnTutorialSetup();
    /// Tutorial zone 2 and its garage, with the minimap route to it, once.
    void SpawnTutorialSetup2();
    /// Forgets a tutorial zone that is `zone` (none matches a zone already gone) and deletes its file.
    void HandleTutorialZoneExpired(SpawnZone* zone);
    /// Deletes "tutorial_zone_1.json" and starts the random zones (once).
    void StartRandomSpawningNow();
    /// True when the zone came back from its file.
    bool LoadTutorialZone();
    bool LoadTutorialZone2();
    void SaveTutorialZone();
    void SaveTutorialZone2();
    void OnTutorialZoneDestroyed();
    void OnTutorialZone2Destroyed();
    /// The fixed breakdowns of an entry with a part id, in order.
    static std::vector<DetailDTO> BuildBreakdownsFromConfig(const ZoneConfig& config);
    /// The data folder's file of that name; empty without a data folder.
    std::filesystem::path DataFile(std::string_view name) const;

    SpawnZone* TutorialZone1() const { return _tutorialZone1.Get(); }
    SpawnZone* TutorialZone2() const { return _tutorialZone2.Get(); }
    engine::GameObject* TutorialGarage1() const { return _tutorialGarage1.Get(); }
    engine::GameObject* TutorialGarage2() const { return _tutorialGarage2.Get(); }
    std::vector<SpawnZone*> ActiveZones() const;
    bool RandomSpawning() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Describe(engine::TypeBuilder<SpawnZoneManager>& t);

private:
    engine::Routine SpawnRoutine();
    void SpawnRandomZone();
    /// The garage template at a pose, filled from the entry; null without a template.
    engine::GameObject* PlaceGarage(const ZoneConfig& config, glm::vec3 position, glm::quat rotation);
    SpawnZone* PlaceZone(glm::vec3 position);
    void GiveBreakdowns(SpawnZone& zone, engine::GameObject* garage, std::vector<DetailDTO> breakdowns);
    void StartRouteTo(engine::GameObject* target);
    /// Empties a tutorial slot and deletes its file.
    void ForgetTutorialZone(engine::Handle<SpawnZone>& zone, engine::Handle<engine::GameObject>& garage,
                            std::string_view file);
    void TryDeleteTutorialSave(std::string_view name);
    void WriteTutorialSave(std::string_view name, const TutorialZoneSave& save);
    std::optional<TutorialZoneSave> ReadTutorialSave(std::string_view name);
    void OnTutorialZonesDone();
    bool IsInstance() const { return Instance() == this; }

    std::vector<engine::Handle<SpawnZone>> _activeZones;
    std::set<int> _usedPoints;
    int _lastSpawnPoint = -1;
    engine::RoutineHandle _spawnRoutine;
    engine::Handle<SpawnZone> _tutorialZone1;
    engine::Handle<engine::GameObject> _tutorialGarage1;
    engine::Handle<SpawnZone> _tutorialZone2;
    engine::Handle<engine::GameObject> _tutorialGarage2;
};

}  // namespace game
