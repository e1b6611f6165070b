/*
 * Runs the spawner in a headless world built from two small JSON templates and checks its zones,
 * garages, log lines and save files. Make sets the spawner up as a scene would; the tests then
 * call its set-ups or raise the tutorial's hooks, and step time with Advance. Saves are real files
 * in the world's data folder, so restoring and deleting are checked on disk. The expected figures
 * follow from a lifetime of 60 s, an interval of 30 s, a radius of 10 and an inner margin of 1.
 */
#include "trade/spawn/spawn_zone_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/save/atomic_file.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"
#include "orders/tutorial/tutorial_hooks.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "trade/spawn/spawn_zone.hpp"

namespace game {
namespace {

// Stands in for the locked garage: records what the zone hands it.
class TestGarage final : public engine::Component, public IZoneGarage {
public:
    // The config name alone is enough to tell which entry reached the garage.
    std::string filledWith;
    std::vector<Detail> breakdowns;
    void FillFromZone(const ZoneConfig& config) override { filledWith = config.Config; }
    // Replaces the earlier list, so the tests see the latest hand-over.
    void SetZoneBreakdowns(const std::vector<Detail>& list) override { breakdowns = list; }
    static void Describe(engine::TypeBuilder<TestGarage>&) {}
};

// The lifetime is written out because the tests count on it: 40 s left after 20 s, and gone after
// 61 s.
constexpr const char* kZone = R"({"objects": [{"id": 1, "name": "Zone", "components": [
    {"type": "SpawnZone", "fields": {"lifetime": 60}}]}]})";
// The type name resolves only after Make has registered TestGarage, so this template must not be
// loaded earlier.
constexpr const char* kGarage = R"({"objects": [{"id": 1, "name": "Garage", "components": [{"type": "TestGarage"}]}]})";

class Spawner : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;
    // Belongs to the world: after a restart it is stale until Make is called again.
    SpawnZoneManager* spawner = nullptr;

    Spawner() {
        hw.AddFile("templates/zone.json", kZone);
        hw.AddFile("templates/garage.json", kGarage);
    }
    engine::World& W() { return hw.GetWorld(); }

    engine::Transform* Marker(const std::string& name, glm::vec3 at) {
        engine::GameObject* go = W().CreateObject(name);
        go->GetTransform().SetPosition(at);
        return &go->GetTransform();
    }
    // The garage world's spawner as its scene sets it up; started one frame later.
    SpawnZoneManager* Make(bool run = true) {
        RegisterGameComponents();
        // Registered before LoadTemplate below, which needs the type to build the garage.
        engine::ComponentTypes::Register<TestGarage>("TestGarage");
        engine::GameObject* go = W().CreateObject("Spawner");
        // Inactive while the fields are filled, so that Awake, OnEnable and Start find the
        // finished set-up.
        go->SetActive(false);
        auto* s = go->AddComponent<SpawnZoneManager>();
        s->zonePrefab = W().GetContent().LoadTemplate("zone");
        engine::GameObject* garage = W().GetContent().LoadTemplate("garage");
        s->tutorialSpawnPoint = Marker("Tutorial Garage", {10, 0, 0});
        s->tutorialZoneSpawnPoint = Marker("Tutorial Zone", {12, 0, 0});
        s->tutorialZoneConfig.Config = "car_tutorial";
        s->tutorialZoneConfig.GaragePrefab = garage;
        // The middle entry has no part id and must be dropped, which leaves two of the three.
        s->tutorialZoneConfig.fixedBreakdowns = {
            {"hood", EBreak::Repair, false}, {"", EBreak::Repair, false}, {"battery", EBreak::None, true}};
        s->tutorial2SpawnPoint = Marker("Tutorial 2 Garage", {-30, 0, 0});
        s->tutorial2ZoneSpawnPoint = Marker("Tutorial 2 Zone", {-32, 0, 0});
        s->tutorial2ZoneConfig.Config = "car_tutorial_2";
        s->tutorial2ZoneConfig.GaragePrefab = garage;
        s->tutorial2ZoneConfig.fixedBreakdowns = {{"door_fl", EBreak::Replacement, false}};
        // Two points cap the random zones at two, well below the default maxZones of 5.
        s->prefabSpawnPoints = {Marker("Spot A", {100, 0, 0}), Marker("Spot B", {200, 0, 0})};
        ZoneConfig random;
        random.Config = "car_random";
        random.GaragePrefab = garage;
        s->zoneConfigs = {random};
        go->SetActive(true);
        // This frame runs Start, which reads the completion flag and restores any tutorial files.
        if (run) W().RunFrames(1);
        spawner = s;
        return s;
    }
    std::filesystem::path File(std::string_view name) const { return hw.DataDir() / std::string(name); }
    // Uses EXPECT because ASSERT needs a function returning void; after a failed read the caller
    // gets whatever the record holds, and the file name is in the failure message.
    TutorialZoneSave Saved(std::string_view name) const {
        TutorialZoneSave save;
        std::optional<std::string> text = engine::ReadFile(File(name));
        EXPECT_TRUE(text && engine::JsonUtility::FromJsonOverwrite(*text, save)) << name;
        return save;
    }
};

TEST_F(Spawner, TheFirstTutorialZoneIsMadeOnceWithItsGarageBreakdownsAndFile) {
    Make();
    EXPECT_EQ(SpawnZoneManager::Instance(), spawner);
    // Created before the call, as it has to be listening when the line is logged.
    engine::LogCapture log;
    spawner->SpawnTutorialSetup();
    SpawnZone* zone = spawner->TutorialZone1();
    engine::GameObject* garage = spawner->TutorialGarage1();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(garage, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SpawnTutorialSetup"));
    EXPECT_EQ(garage->GetTransform().Position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(zone->GetTransform().Position(), glm::vec3(12, 0, 0));
    EXPECT_EQ(zone->ZoneCenter(), glm::vec3(12, 0, 0));
    EXPECT_EQ(zone->TimeRemaining(), 60.f);
    auto* filled = garage->GetComponent<TestGarage>();
    EXPECT_EQ(filled->filledWith, "car_tutorial");
    const std::vector<Detail> expected{{"hood", EBreak::Repair, false}, {"battery", EBreak::None, true}};
    EXPECT_EQ(filled->breakdowns, expected) << "entries without a part id are dropped";

    const TutorialZoneSave saved = Saved(SpawnZoneManager::kTutorial1File);
    EXPECT_EQ(saved.garagePos, glm::vec3(10, 0, 0));
    EXPECT_EQ(saved.zoneCenter, glm::vec3(12, 0, 0));
    EXPECT_EQ(saved.timeRemaining, 60.f);
    // Two again: the entry without a part id was dropped before the list reached the zone, so it
    // is not in the file either.
    EXPECT_EQ(saved.breakdowns.size(), 2u);

    spawner->SpawnTutorialSetup();
    EXPECT_EQ(spawner->TutorialZone1(), zone) << "a second call changes nothing";
    int zones = 0;
    // Counts over the whole world, because a stray second zone would not show in the spawner's
    // slot.
    W().ForEachObject([&](engine::GameObject& go) { zones += go.GetComponent<SpawnZone>() != nullptr; });
    EXPECT_EQ(zones, 1);
}

TEST_F(Spawner, WithoutItsTemplatesATutorialZoneIsNotMadeAndSaysSo) {
    Make();
    // Cleared after Make, so the spawner has started normally. The second set-up still has its
    // garage template and is stopped by the missing zone template alone.
    spawner->tutorialZoneConfig.GaragePrefab = nullptr;
    spawner->zonePrefab = nullptr;
    engine::LogCapture log;
    spawner->SpawnTutorialSetup();
    spawner->SpawnTutorialSetup2();
    EXPECT_TRUE(log.ContainsWarning("[SpawnZoneManager] Tutorial setup not assigned."));
    EXPECT_TRUE(log.ContainsWarning("[SpawnZoneManager] Tutorial zone 2 setup not assigned."));
    EXPECT_EQ(spawner->TutorialZone1(), nullptr);
    EXPECT_EQ(spawner->TutorialZone2(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(File(SpawnZoneManager::kTutorial1File)));
}

TEST_F(Spawner, TheSecondTutorialZoneKeepsItsObjectAtTheMarkerAndItsCentreWithinTheInnerRadius) {
    Make();
    auto* routes = W().CreateObject("Routes")->AddComponent<MinimapRoutes>();
    spawner->minimapRoutes = routes;
    spawner->SpawnTutorialSetup2();
    SpawnZone* zone = spawner->TutorialZone2();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetTransform().Position(), glm::vec3(-32, 0, 0));
    // The offset is random, so only its bound can be checked: 10 minus the margin of 1 is 9, plus
    // a little for rounding.
    EXPECT_LE(glm::distance(zone->ZoneCenter(), glm::vec3(-30, 0, 0)), 9.f + 1e-4f);
    EXPECT_EQ(routes->destination.Get(), &spawner->TutorialGarage2()->GetTransform());
    EXPECT_TRUE(routes->IsRouteShown());
    // The garage stays exactly on its marker; the offset moves the zone's centre only.
    EXPECT_EQ(Saved(SpawnZoneManager::kTutorial2File).garagePos, glm::vec3(-30, 0, 0));
}

TEST_F(Spawner, TheTutorialsStagesReachTheSpawnerAndPointAtTheGarage) {
    Make();
    engine::GameObject* go = W().CreateObject("Tutorial");
    go->SetActive(false);
    auto* tutorial = go->AddComponent<TutorialManager>();
    tutorial->isGarage = true;
    tutorial->PrefsStageKey = "TutorialStage";
    tutorial->PrefsCompleteKey = "Tutorial_Complete";
    // Ten stages, so that index 8, the highest one the spawner sets, exists.
    for (int i = 0; i < 10; ++i) {
        TutorialStage stage;
        stage.waitForExternalTrigger = true;
        tutorial->stages.push_back(std::move(stage));
    }
    go->SetActive(true);
    W().RunFrames(4);  // the tutorial enters stage 0
    ASSERT_NE(spawner->TutorialZone1(), nullptr);
    engine::GameObject* garage = spawner->TutorialGarage1();
    for (int stage : {1, 2, 8}) EXPECT_EQ(tutorial->stages[static_cast<std::size_t>(stage)].targetObject.Get(), garage);
    // A stage outside the set of 1, 2 and 8 must be left alone.
    EXPECT_NE(tutorial->stages[3].targetObject.Get(), garage);

    // Raised by hand, since the tutorial is not played on to the stage that would do it.
    TutorialHooks::SpawnTutorialSetup2().Raise();
    EXPECT_NE(spawner->TutorialZone2(), nullptr);
}

TEST_F(Spawner, ARestartDuringTheTutorialBringsZoneOneBackWithItsTimeLeftAndZoneTwoWithItsFullTime) {
    Make();
    spawner->SpawnTutorialSetup();
    spawner->SpawnTutorialSetup2();
    W().Advance(20.0);
    EXPECT_NEAR(spawner->TutorialZone1()->TimeRemaining(), 40.f, 0.1f);
    // The old world goes here, and with it every object pointer taken so far, including the
    // fixture's spawner.
    engine::World& w = hw.Restart();  // quitting saves zone 1
    (void)w;
    // A new spawner on the same data folder; its Start finds both files and restores the zones
    // without any set-up call.
    Make();
    SpawnZone* one = spawner->TutorialZone1();
    SpawnZone* two = spawner->TutorialZone2();
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NEAR(one->TimeRemaining(), 40.f, 0.2f);
    // Zone 2 was saved only at its set-up, when it still had the full 60 s.
    EXPECT_NEAR(two->TimeRemaining(), 60.f, 0.1f);
    EXPECT_EQ(spawner->TutorialGarage1()->GetComponent<TestGarage>()->breakdowns.size(), 2u);
    // One entry, the configured door, which came back through the file's list.
    EXPECT_EQ(spawner->TutorialGarage2()->GetComponent<TestGarage>()->breakdowns.size(), 1u);
}

TEST_F(Spawner, AnEndedTutorialZoneTakesItsGarageAndFileWith) {
    Make();
    spawner->SpawnTutorialSetup();
    // A handle rather than a pointer, because it can still be asked after the garage is destroyed.
    engine::Handle<engine::GameObject> garage = spawner->TutorialGarage1();
    // One second past the lifetime; no player is in this world to pause the countdown.
    W().Advance(61.0);
    EXPECT_EQ(spawner->TutorialZone1(), nullptr);
    EXPECT_TRUE(garage.IsNone());
    EXPECT_FALSE(std::filesystem::exists(File(SpawnZoneManager::kTutorial1File)));
}

TEST_F(Spawner, CompletingTheTutorialStartsTheRandomZonesAndLeavesARunningSecondZone) {
    Make();
    spawner->SpawnTutorialSetup2();
    ASSERT_TRUE(std::filesystem::exists(File(SpawnZoneManager::kTutorial2File)));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // hook is raised. Zone 1 itself was never made.
    std::ofstream(File(SpawnZoneManager::kTutorial1File)) << "{}";  // an older file of zone 1
    engine::LogCapture log;
    TutorialHooks::TutorialZonesDone().Raise();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "StartRandomSpawningNow"));
    EXPECT_TRUE(spawner->RandomSpawning());
    EXPECT_FALSE(std::filesystem::exists(File(SpawnZoneManager::kTutorial1File)));
    EXPECT_TRUE(std::filesystem::exists(File(SpawnZoneManager::kTutorial2File))) << "zone 2 still runs";
    EXPECT_NE(spawner->TutorialZone2(), nullptr);
    EXPECT_EQ(spawner->ActiveZones().size(), 1u) << "the first random zone comes at once";

    // A second start while the loop runs must not add another loop, which would place a zone at
    // once and fill the second point early.
    spawner->StartRandomSpawningNow();
    // The loop's second round falls at 30 s; the first zone then still has about half of its time
    // left.
    W().Advance(31.0);
    EXPECT_EQ(spawner->ActiveZones().size(), 2u) << "one loop: one zone per interval";
    W().Advance(20.0);
    EXPECT_EQ(spawner->ActiveZones().size(), 2u) << "both points are in use";
    // Now 61 s in all, just past the second tutorial zone's lifetime of 60 s, so its expiry action
    // has deleted the file.
    W().Advance(10.0);
    EXPECT_FALSE(std::filesystem::exists(File(SpawnZoneManager::kTutorial2File))) << "zone 2 ended on its own";
}

TEST_F(Spawner, AfterTheTutorialTheWorldDeletesTheFirstFileAndSpawnsAtStart) {
    // Set before Make, because Start reads the flag in the first frame.
    W().Prefs().SetInt("Tutorial_Complete", 1);
    // The content does not matter: on this path the file is deleted without being read, so no
    // tutorial zone may appear below.
    std::ofstream(File(SpawnZoneManager::kTutorial1File)) << "{}";
    Make();
    EXPECT_FALSE(std::filesystem::exists(File(SpawnZoneManager::kTutorial1File)));
    EXPECT_EQ(spawner->TutorialZone1(), nullptr);
    EXPECT_TRUE(spawner->RandomSpawning());
}

}  // namespace
}  // namespace game
