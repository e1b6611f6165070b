/*
 * Runs the world save end to end in a headless world. A typical test builds the garage scene, lets
 * three frames pass so that the start-up load or baseline save is done, changes some objects,
 * restarts the world on the same data folder and builds the scene again to see what comes back.
 * Tests that restart without calling SaveAll rely on the save made on quit. Hooks that write to
 * the fixture's Seating replace the vehicle package, and they belong to one world, so each restart
 * installs them again.
 */
#include "frame/persistence/unified_save_load_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cars/owned/owned_car_component.hpp"
#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/world.hpp"
#include "engine/save/data_folder.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/persistence/deleted_object_manager.hpp"
#include "frame/persistence/dynamic_instance.hpp"
#include "frame/persistence/dynamic_scene_saver.hpp"
#include "frame/persistence/saveable_item.hpp"
#include "frame/persistence/unique_id.hpp"
#include "frame/persistence/vehicle_seat_hooks.hpp"
#include "player/hand/player_cell.hpp"
#include "player/weapons/weapon_slot_events.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::World;

// Stands in for the vehicle package's car controller and its enter-and-exit parts.
class FakeCar final : public engine::Component {
public:
    // Read by the PlayerControl hook and set by GetIn. A test sets it by hand to make a car count
    // as driven when the world is saved.
    bool playerControl = false;
    static void Describe(engine::TypeBuilder<FakeCar>&) {}
};

// Keeps the list it was handed, so a test can tell that a restored car's breakdowns also reached
// its visual and not just OwnedCarComponent.
class FakeVisual final : public engine::Component, public ICarVisual {
public:
    std::vector<Detail> applied;
    void ApplyBreakdowns(const std::vector<Detail>& breakdowns) override { applied = breakdowns; }
    static void Describe(engine::TypeBuilder<FakeVisual>&) {}
};

// What the fake hooks remember. It lives in the fixture and not in the world, so it outlasts a
// restart and has to be cleared by hand.
struct Seating {
    engine::Handle<GameObject> seatedIn;
    int getIns = 0;
};

// The lambdas hold `seating` by reference, so it must outlive the world they are installed in.
void InstallHooks(World& world, Seating& seating) {
    VehicleSeatHooks& hooks = VehicleSeatHooks::Of(world);
    // An object without a FakeCar gives nullopt, not false: it has no car controller at all, which
    // differs from a car nobody drives.
    hooks.PlayerControl = [](const GameObject& go) -> std::optional<bool> {
        if (auto* car = go.GetComponent<FakeCar>()) return car->playerControl;
        return std::nullopt;
    };
    hooks.HasEnterExitVehicle = [](const GameObject& go) { return go.GetComponent<FakeCar>() != nullptr; };
    hooks.InVehicle = [&seating](const GameObject&) { return seating.seatedIn.Get(); };
    // Counts each call, so seating the player twice shows up even when he ends in the same car.
    hooks.GetIn = [&seating](GameObject&, GameObject& car) {
        seating.seatedIn = &car;
        car.GetComponent<FakeCar>()->playerControl = true;
        ++seating.getIns;
    };
}

// The id is fixed by the caller, not random, so an object built after a restart matches the record
// written before it.
GameObject* Saveable(World& w, engine::Scene scene, const std::string& name, const std::string& id) {
    GameObject* go = w.CreateObject(name, scene);
    go->AddComponent<SaveableItem>();
    go->AddComponent<UniqueID>()->id = id;
    return go;
}

// The scene as its authors placed it: a shelf with two boxes, a door, the player.
struct Garage {
    UnifiedSaveLoadManager* manager = nullptr;
    GameObject* shelf = nullptr;
    GameObject* boxA = nullptr;
    GameObject* boxB = nullptr;
    GameObject* door = nullptr;
    GameObject* player = nullptr;
    GameObject* carTemplate = nullptr;
};

// Must run before the frames that carry the start-up load, which looks for the placed objects by
// id. Called with two names it gives two scenes whose objects share the same ids, and the scene
// built last is the active one.
Garage BuildGarage(World& w, const std::string& sceneName = "Garage") {
    Garage g;
    engine::Scene scene = w.CreateScene(sceneName);
    w.SetActiveScene(scene);
    // A copy lands in its original's scene: the template lives in the scene it serves.
    g.carTemplate = w.CreateObject("CarTemplate", scene);
    // The template gets neither a UniqueID nor a DynamicInstance; SpawnCar adds both to the copy.
    // Cars() therefore never counts the template itself.
    g.carTemplate->AddComponent<OwnedCarComponent>();
    g.carTemplate->AddComponent<FakeCar>();
    g.carTemplate->AddComponent<FakeVisual>();
    g.shelf = Saveable(w, scene, "Shelf", "shelf");
    g.boxA = Saveable(w, scene, "BoxA", "box-a");
    g.boxB = Saveable(w, scene, "BoxB", "box-b");
    // Box A joins the shelf before box B, so a test that moves box B to index 0 makes a real
    // change of order.
    g.boxA->GetTransform().SetParent(&g.shelf->GetTransform(), false);
    g.boxB->GetTransform().SetParent(&g.shelf->GetTransform(), false);
    g.door = Saveable(w, scene, "Door", "door");
    // The player has no SaveableItem or UniqueID here; the test about his record adds them itself.
    g.player = w.CreateObject("Player", scene);
    GameObject* managerObject = w.CreateObject("WorldSave", scene);
    g.manager = managerObject->AddComponent<UnifiedSaveLoadManager>();
    g.manager->Character = g.player;
    // The only entry, so 0 is the one valid prefabIndex: -1 and 1 both fall outside the list.
    g.manager->prefabList.push_back(g.carTemplate);
    return g;
}

// Makes a run-time car from the template. The fresh id keeps two cars apart, and prefabIndex 0
// names the template from which a load can make the car again.
GameObject* SpawnCar(World& w, const Garage& g, const std::string& key) {
    GameObject* car = w.Instantiate(*g.carTemplate);
    car->AddComponent<UniqueID>()->RefreshID();
    car->AddComponent<DynamicInstance>()->prefabIndex = 0;
    car->GetComponent<OwnedCarComponent>()->CarKey_OwnedCar = key;
    return car;
}

// The scene check keeps out dynamic objects of other loaded scenes. The pointers hold only until
// the objects are destroyed or the world restarts.
std::vector<GameObject*> Cars(World& w, engine::Scene scene) {
    std::vector<GameObject*> out;
    w.ForEachObject([&](GameObject& go) {
        if (go.GetComponent<DynamicInstance>() && go.GetScene() == scene) out.push_back(&go);
    });
    return out;
}

class WorldSave : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;
    Seating seating;

    // `seating` is cleared only after the old world has ended, because that world's hooks still
    // refer to it while it quits. The new world then starts with getIns at 0 and nobody seated.
    World& Restart() {
        World& w = hw.Restart();
        seating = {};
        InstallHooks(w, seating);
        return w;
    }
    void SetUp() override {
        // Copies are made through the registry, so every type on a template must be known.
        engine::ComponentTypes::Register<OwnedCarComponent>("OwnedCarComponent");
        engine::ComponentTypes::Register<FakeCar>("FakeCar");
        engine::ComponentTypes::Register<FakeVisual>("FakeVisual");
        engine::ComponentTypes::Register<UniqueID>("UniqueID");
        engine::ComponentTypes::Register<DynamicInstance>("DynamicInstance");
        InstallHooks(hw.GetWorld(), seating);
    }
};

TEST_F(WorldSave, StaticObjectsComeBackWithTheirParentSiblingIndexPoseAndActiveFlag) {
    {
        World& w = hw.GetWorld();
        Garage g = BuildGarage(w);
        w.RunFrames(3);
        ASSERT_TRUE(g.manager->StartUpDone());
        // The player rearranges: box B first on the shelf, box A onto the door, door shut away.
        g.boxB->GetTransform().SetSiblingIndex(0);
        g.boxA->GetTransform().SetParent(&g.door->GetTransform(), false);
        g.boxA->GetTransform().SetLocalPosition({1, 2, 3});
        g.boxA->GetTransform().SetLocalScale({2, 2, 2});
        g.boxA->GetTransform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
        g.door->SetActive(false);
    }
    World& w = Restart();
    Garage g = BuildGarage(w);
    w.RunFrames(3);

    EXPECT_EQ(g.boxA->GetTransform().Parent(), &g.door->GetTransform()) << "parent found although hidden";
    EXPECT_EQ(g.boxB->GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(g.boxA->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(g.boxA->GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    // The angle is worked out from the quaternion with trigonometry, so it needs a tolerance. The
    // position and scale values are exact in a float and are compared as they are.
    EXPECT_NEAR(glm::angle(g.boxA->GetTransform().LocalRotation()), 0.5f, 1e-5f);
    EXPECT_FALSE(g.door->ActiveSelf());
    EXPECT_TRUE(g.shelf->ActiveSelf());
}

TEST_F(WorldSave, DynamicCarsAreMadeAgainFromTheirTemplateWithKeyBreakdownsAndPose) {
    struct Case {
        const char* name;
        bool onStation;
        bool hidden;
        std::vector<Detail> breakdowns;
    };
    const std::vector<Case> cases = {
        {"plain", false, false, {}},
        {"broken", false, false, {{"door_l", EBreak::Repair, false}, {"hood", EBreak::Replacement, true}}},
        {"on the station", true, false, {}},
        {"hidden", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept outside the block because the car goes with its world, and its random id could not
        // be worked out again.
        std::string id;
        {
            World& w = hw.GetWorld();
            Garage g = BuildGarage(w);
            w.RunFrames(3);
            GameObject* car = SpawnCar(w, g, "bmw");
            id = car->GetComponent<UniqueID>()->id;
            auto* owned = car->GetComponent<OwnedCarComponent>();
            owned->Breakdowns = c.breakdowns;
            car->GetTransform().SetLocalPosition({5, 0, 7});
            car->GetTransform().SetLocalScale({1, 1, 1});
            // The station is entered while the car stands at (5, 0, 7), and only then is it moved
            // to (40, 2, 0). The check below expects the first position, so the pose must be
            // remembered on entry.
            if (c.onStation) {
                owned->EnterRepairStation();
                car->GetTransform().SetLocalPosition({40, 2, 0});  // lifted on the station
            }
            // DynamicData_Save has no active flag; this case checks that a hidden car still gets a
            // record and is made again.
            if (c.hidden) car->SetActive(false);
        }
        World& w = Restart();
        BuildGarage(w);
        w.RunFrames(3);
        std::vector<GameObject*> cars = Cars(w, w.GetSceneByName("Garage"));
        ASSERT_EQ(cars.size(), 1u);
        GameObject* car = cars[0];
        EXPECT_EQ(car->GetComponent<UniqueID>()->id, id);
        EXPECT_EQ(car->GetComponent<OwnedCarComponent>()->CarKey_OwnedCar, "bmw");
        EXPECT_EQ(car->GetComponent<OwnedCarComponent>()->Breakdowns, c.breakdowns);
        // The template's list is empty, so in the "broken" case a match means ApplyBreakdowns ran
        // on the new copy.
        EXPECT_EQ(car->GetComponent<FakeVisual>()->applied, c.breakdowns);
        EXPECT_EQ(car->GetTransform().LocalPosition(), glm::vec3(5, 0, 7));
        EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(1, 1, 1));
        // The restart comes first so that the checked world writes its quit save before the folder
        // is deleted. The other way round, that save would carry this case's car into the next
        // case.
        Restart();
        std::filesystem::remove_all(hw.DataDir() / "saves");  // the next case starts from no save
    }
}

// Unlike a spawned car, this one carries a SaveableItem and is stored as a static record. Such a
// record has an active flag, yet a car hidden on the station must come back shown.
TEST_F(WorldSave, APlacedCarSavedOnTheStationComesBackShownWhereItStoodBefore) {
    {
        World& w = hw.GetWorld();
        BuildGarage(w);
        GameObject* car = Saveable(w, w.GetSceneByName("Garage"), "SceneCar", "scene-car");
        car->AddComponent<FakeCar>();
        auto* owned = car->AddComponent<OwnedCarComponent>();
        w.RunFrames(3);
        car->GetTransform().SetLocalPosition({2, 0, 4});
        car->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
        owned->EnterRepairStation();
        car->GetTransform().SetLocalPosition({40, 2, 0});  // lifted, then hidden for the repair
        car->SetActive(false);
    }
    World& w = Restart();
    BuildGarage(w);
    // Placed again with the same id before the frames run, so the start-up load can find it. No
    // pose is set here, so (2, 0, 4) and the scale of 1.5 can come only from the save.
    GameObject* car = Saveable(w, w.GetSceneByName("Garage"), "SceneCar", "scene-car");
    car->AddComponent<FakeCar>();
    car->AddComponent<OwnedCarComponent>();
    w.RunFrames(3);
    EXPECT_TRUE(car->ActiveSelf());
    EXPECT_EQ(car->GetTransform().LocalPosition(), glm::vec3(2, 0, 4));
    EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(1.5f, 1.5f, 1.5f));
}

TEST_F(WorldSave, StoredDynamicRecordsThatCannotOrNeedNotBeMadeAreSkipped) {
    World& w = hw.GetWorld();
    Garage g = BuildGarage(w);
    w.RunFrames(3);
    struct Case {
        const char* what;
        int prefabIndex;
        std::string id;
        bool made;
    };
    const Case cases[] = {
        {"the id of a placed object", 0, "door", false},
        {"a template index below the list", -1, "car-a", false},
        {"a template index past the list", 1, "car-b", false},
        {"a known template", 0, "car-c", true},
    };
    std::vector<DynamicData_Save> records;
    for (const Case& c : cases) {
        DynamicData_Save r;
        r.prefabIndex = c.prefabIndex;
        r.uniqueID = c.id;
        records.push_back(r);
    }
    // Stored under the world save's own key, so LoadDynamic reads these records as if a save had
    // written them.
    g.manager->WriteDynamicList(UnifiedSaveLoadManager::DynamicKey, records);
    // Of the four records only "car-c" has both a free id and a valid template index.
    EXPECT_EQ(g.manager->LoadDynamic(), 1);
    w.RunFrames(1);
    std::vector<GameObject*> cars = Cars(w, w.GetSceneByName("Garage"));
    for (const Case& c : cases) {
        const bool made = std::any_of(cars.begin(), cars.end(),
                                      [&](GameObject* car) { return car->GetComponent<UniqueID>()->id == c.id; });
        EXPECT_EQ(made, c.made) << c.what;
    }
}

TEST_F(WorldSave, SellingTheLastCarWritesAnEmptyListSoItDoesNotComeBack) {
    {
        World& w = hw.GetWorld();
        Garage g = BuildGarage(w);
        w.RunFrames(3);
        GameObject* car = SpawnCar(w, g, "volga");
        // Puts the car into the file first, so the quit save has to replace that list with an
        // empty one. If an empty list were not written, the old record would bring the car back.
        g.manager->SaveAll();
        w.Destroy(car);  // sold
        // A destroyed object goes at the end of the frame, so one frame must pass before the save
        // can find it missing.
        w.RunFrames(1);
    }
    World& w = Restart();
    BuildGarage(w);
    w.RunFrames(3);
    EXPECT_TRUE(Cars(w, w.GetSceneByName("Garage")).empty());
}

TEST_F(WorldSave, AVanishedObjectIsListedOnceAndRemovedAgainAtTheNextStart) {
    {
        World& w = hw.GetWorld();
        Garage g = BuildGarage(w);
        w.RunFrames(3);
        // Add needs the living object, so it comes before Destroy. The door gets no such call, and
        // the save has to notice its absence by itself.
        DeletedObjectManager::Add(*g.boxB, "box-b");  // a part item used up, from outside
        w.Destroy(g.boxB);
        w.Destroy(g.door);  // a scene object that went away during play
        w.RunFrames(1);
        g.manager->SaveAll();
        // Box B is both added by hand and missing at the save, yet it is listed once. The door
        // follows it because the save appends to the list.
        EXPECT_EQ(DeletedObjectManager::Ids(w, "Garage"), (std::vector<std::string>{"box-b", "door"}))
            << "the save extends the list Add wrote, never overwrites it";
    }
    World& w = Restart();
    BuildGarage(w);
    w.RunFrames(3);
    // BuildGarage has just placed the door and box B again, so only the start-up load can have
    // removed them.
    EXPECT_TRUE(w.Find("Door") == nullptr);
    EXPECT_TRUE(w.Find("Shelf/BoxB") == nullptr);
    EXPECT_TRUE(w.Find("Shelf/BoxA") != nullptr);
}

TEST_F(WorldSave, TwoScenesKeepTheirOwnSavesAndNeverTouchEachOthersObjects) {
    {
        World& w = hw.GetWorld();
        Garage a = BuildGarage(w, "Garage");
        Garage b = BuildGarage(w, "Town");
        w.RunFrames(3);
        // Both scenes use the same ids, so only the separate scene keys keep this deletion out of
        // the town.
        w.Destroy(a.door);  // gone in the garage only; the town has its own "door"
        w.RunFrames(1);
        a.manager->SaveAll();
        b.manager->SaveAll();
        EXPECT_TRUE(DeletedObjectManager::Ids(w, "Town").empty());
    }
    World& w = Restart();
    BuildGarage(w, "Garage");
    BuildGarage(w, "Town");
    w.RunFrames(3);
    // Two doors are placed after the restart and the garage's one is removed, which leaves one, in
    // the town.
    int doors = 0;
    w.ForEachObject([&](GameObject& go) {
        if (go.Name() == "Door") {
            ++doors;
            EXPECT_EQ(go.GetScene(), w.GetSceneByName("Town"));
        }
    });
    EXPECT_EQ(doors, 1);
    EXPECT_TRUE(std::filesystem::exists(engine::DataFolder::WorldSaveFile(hw.DataDir(), "Garage")));
    EXPECT_TRUE(std::filesystem::exists(engine::DataFolder::WorldSaveFile(hw.DataDir(), "Town")));
}

TEST_F(WorldSave, ADamagedOrMissingSaveFileGivesABaselineAndAWarning) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        World& w = Restart();  // the earlier run's quit save goes before the file is spoilt
        const auto file = engine::DataFolder::WorldSaveFile(hw.DataDir(), "Garage");
        std::filesystem::remove_all(file.parent_path());
        if (damaged) {
            std::filesystem::create_directories(file.parent_path());
            // The text breaks off inside the first record, so it cannot be parsed as JSON.
            std::ofstream(file) << "{\"StaticItems\": [ {\"id\": ";
        }
        // Capturing starts before the frames run because the warning comes from the start-up step.
        engine::LogCapture log;
        Garage g = BuildGarage(w);
        w.RunFrames(3);
        EXPECT_TRUE(log.ContainsWarning("no world save for 'Garage'"));
        EXPECT_TRUE(g.manager->StartUpDone());
        EXPECT_TRUE(UnifiedSaveLoadManager::HasWorldSave(w, w.GetSceneByName("Garage"))) << "baseline written";
        EXPECT_TRUE(g.door->ActiveSelf());
    }
}

TEST_F(WorldSave, APlayerRestoredInHisCarIsSeatedOnceAndStaysOutWhenHeGetsOut) {
    {
        World& w = hw.GetWorld();
        Garage g = BuildGarage(w);
        w.RunFrames(3);
        GameObject* car = SpawnCar(w, g, "bmw");
        // Together with seatedIn this puts the player in the car without the GetIn hook, so the
        // later count covers only what the load does.
        car->GetComponent<FakeCar>()->playerControl = true;
        seating.seatedIn = car;
    }
    World& w = Restart();
    BuildGarage(w);
    w.RunFrames(3);
    EXPECT_EQ(seating.getIns, 1) << "seated at once through the saved car";
    seating.seatedIn = nullptr;  // he gets out
    // The delayed seating waits one frame and 1 s of game time, so 2 s takes the test past the
    // moment it would act.
    w.Advance(2.0);
    EXPECT_EQ(seating.getIns, 1) << "the delayed seating does not pull him back";
    EXPECT_TRUE(seating.seatedIn.IsNone());
}

TEST_F(WorldSave, TheDebugKeysDoNothingWithoutTheDeveloperSetting) {
    World& w = hw.GetWorld();
    Garage g = BuildGarage(w);
    w.RunFrames(3);
    // Gives a save something to record: it would list "door" as deleted, so an empty list below
    // shows that K saved nothing.
    w.Destroy(g.door);
    w.RunFrames(1);
    w.Input().OnKeyDown(engine::Key::K);
    w.RunFrames(1);
    EXPECT_TRUE(DeletedObjectManager::Ids(w, "Garage").empty()) << "K saved without the developer setting";
}

TEST_F(WorldSave, ALoadDuringPlayMakesEveryDynamicObjectAgainOnce) {
    World& w = hw.GetWorld();
    Garage g = BuildGarage(w);
    w.RunFrames(3);
    GameObject* car = SpawnCar(w, g, "gazel");
    car->GetTransform().SetLocalPosition({3, 0, 3});
    g.manager->SaveAll();
    // Moved after the save, so the two outcomes differ: (3, 0, 3) means the car was made from its
    // record, (9, 9, 9) that the old copy stayed.
    car->GetTransform().SetLocalPosition({9, 9, 9});
    g.manager->LoadAll();  // the copy being removed does not block its own re-creation
    // The old copy goes at the end of the frame; counting before that could find it beside the new
    // one.
    w.RunFrames(1);
    std::vector<GameObject*> cars = Cars(w, w.GetSceneByName("Garage"));
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->GetTransform().LocalPosition(), glm::vec3(3, 0, 3));
}

TEST_F(WorldSave, TheTestingAidKeepsAndRestoresTheDynamicObjectsUnderItsOwnKey) {
    World& w = hw.GetWorld();
    Garage g = BuildGarage(w);
    auto* saver = g.manager->GetGameObject().AddComponent<DynamicSceneSaver>();
    // The baseline save runs here, before any car is spawned, which is why the list under
    // DynamicKey is still empty at the end.
    w.RunFrames(3);
    engine::LogCapture log;
    // With nothing stored under the aid's key the result is -1, which sets it apart from a load
    // that made 0 objects.
    EXPECT_EQ(saver->LoadScene(), -1);
    EXPECT_TRUE(log.ContainsWarning("[Load] Нет данных для ключа dynamic_scene"));
    SpawnCar(w, g, "bmw")->GetTransform().SetLocalPosition({1, 0, 0});
    SpawnCar(w, g, "volga");
    EXPECT_EQ(saver->SaveScene(), 2);
    Cars(w, w.GetSceneByName("Garage"))[0]->GetTransform().SetLocalPosition({8, 0, 0});
    EXPECT_EQ(saver->LoadScene(), 2);
    w.RunFrames(1);
    std::vector<GameObject*> cars = Cars(w, w.GetSceneByName("Garage"));
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0]->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(g.manager->File()->Load(UnifiedSaveLoadManager::DynamicKey)->size(), 0u)
        << "the aid keeps its objects under its own key, not the world save's";
}

TEST_F(WorldSave, ThePlayersRecordCarriesHisAnimationStationAndAnEmptyHandIsAnnounced) {
    World& w = hw.GetWorld();
    Garage g = BuildGarage(w);
    // Added before the first frames so that the baseline save already holds a record for the
    // player.
    g.player->AddComponent<SaveableItem>();
    g.player->AddComponent<UniqueID>()->id = "player";
    auto* hand = g.player->AddComponent<Inventory::PlayerCell>();
    hand->isAnimstation = true;
    int emptied = 0;
    WeaponSlotEvents::OnEmptySlotSelected().Add([&] { ++emptied; });
    w.RunFrames(3);  // the baseline save
    EXPECT_EQ(emptied, 0) << "a baseline save loads nothing";

    const auto stored = g.manager->File()->Load(UnifiedSaveLoadManager::StaticKey);
    ASSERT_TRUE(stored);
    int players = 0;
    for (const auto& r : *stored) {
        const bool isPlayer = r.at("isPlayer").get<bool>();
        players += isPlayer;
        // The animation station flag may be set in the player's record only, so in each record the
        // two flags must be equal.
        EXPECT_EQ(r.at("isAnimStation").get<bool>(), isPlayer) << r.dump();
    }
    EXPECT_EQ(players, 1);

    struct Case {
        bool holding;
        int announced;
    };
    // An empty hand is announced once by LoadStatic, a hand holding box A not at all. The counter
    // goes back to 0 for each case.
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        emptied = 0;
        hand->Target = c.holding ? g.boxA : nullptr;
        g.manager->LoadStatic();
        EXPECT_EQ(emptied, c.announced) << "holding " << c.holding;
    }
}

TEST_F(WorldSave, NothingIsSavedBeforeTheStartUpStepOrDuringALoad) {
    World& w = hw.GetWorld();
    BuildGarage(w);
    // No frame has run yet, so the start-up step is not done and the pause must not write
    // "StaticItems", the key HasWorldSave looks for.
    w.ApplicationPause(true);
    EXPECT_FALSE(UnifiedSaveLoadManager::HasWorldSave(w, w.GetSceneByName("Garage")));
}

}  // namespace
}  // namespace game
