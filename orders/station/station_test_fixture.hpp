#pragma once
// A garage corner for the lift station and the lift-zone tests: the hand-over
// manager with its panel, a lift set of four stand-in lifts, the lift zone
// with its detector, the station and the zone repair, the player's camera and
// an owned car built from a small part list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cars/cars_test_fixture.hpp"
#include "cars/owned/owned_car_component.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/core/transform.hpp"
#include "engine/di/di_container.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "frame/persistence/unique_id.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "orders/model/order.hpp"
#include "orders/station/car_lift_interaction.hpp"
#include "orders/station/elevator_car_detector.hpp"
#include "orders/station/elevator_repair_controller.hpp"
#include "orders/station/station_links.hpp"
#include "orders/station/station_offers.hpp"
#include "orders/station/tuning_manager.hpp"
#include "player/hand/player_cell.hpp"

namespace game::testing {

/// A lift whose platform takes one frame each way.
class FakeLift final : public engine::Component, public IStationLift {
public:
    int id = 0;
    bool active = true;
    std::shared_ptr<const Order> order;
    bool tuning = false;
    int unlockLevel = 0;
    bool carShown = false;
    // Counted when a move starts, while up changes a frame later: ups at 1 with up still false
    // means the lift is on its way.
    int ups = 0;
    int downs = 0;
    bool up = false;

    int LiftId() const override { return id; }
    bool IsActive() const override { return active; }
    std::shared_ptr<const Order> CurrentOrder() const override { return order; }
    void SetCurrentOrder(std::shared_ptr<const Order> o) override { order = std::move(o); }
    bool HasTuningOrder() const override { return tuning; }
    int UnlockBefor() const override { return unlockLevel; }
    void SetCar(bool isOn) override { carShown = isOn; }
    engine::Task<void> MoveUpWithSound() override {
        ++ups;
        co_await engine::NextFrame();
        up = true;
    }
    engine::Task<void> MoveDownWithSound() override {
        ++downs;
        co_await engine::NextFrame();
        up = false;
    }
};

class FakeLiftSet final : public engine::Component, public IStationLiftSet {
public:
    std::vector<engine::Handle<FakeLift>> lifts;
    IStationLift* LiftAt(int index) const override {
        // An index outside the list gives null instead of an out-of-range read; with the four
        // lifts of Build, -1 and 4 give null and 3 is the last lift.
        return index >= 0 && index < static_cast<int>(lifts.size()) ? lifts[static_cast<std::size_t>(index)].Get()
                                                                      : nullptr;
    }
    // Goes by position, not by the lift's own tuning flag, so a test that wants a tuning order
    // there has to set the flag on lift 2 as well.
    IStationLift* TuningLift() const override { return LiftAt(2); }
};

// Keeps the lift ids in call order, repeats included, so a test can check which lift was started
// and how often.
class FakeOrders final : public IStationOrders {
public:
    std::vector<int> started;
    void StartRepairOnElevator(int elevatorId) override { started.push_back(elevatorId); }
};

class StationTest : public CarsTest {
protected:
    // Has to stay below the number of lifts Build makes, since LiftAt gives null beyond them.
    static constexpr int kStationLift = 3;

    StationTest() : CarsTest(false) {}

    void SetUp() override {
        // The file and the scenes are registered before the load below, which finds Garage by
        // name. Each scene holds just a root object; the tests' cars and controls come from code.
        hw.AddFile("resources/Languages.json", R"({"languagesCodes": ["en", "ru"]})");
        hw.AddScene("Garage", R"({"objects":[{"id":1,"name":"Garage Root"}]})");
        hw.AddScene("Repair", R"({"objects":[{"id":1,"name":"Repair Root"}]})");
        hw.AddScene("TuningScene", R"({"objects":[{"id":1,"name":"Tuning Root"}]})");
        W().LoadScene("Garage");
        W().RunFrames(1);
        // Reads offers at the time of each lookup, so a test may change the list after SetUp. The
        // catalogue name is ignored, and of two offers with the same key the first wins. The
        // captured fixture must outlive the use of this source.
        StationOffers::SetSource([this](std::string_view, std::string_view key) -> std::optional<StationOffer> {
            for (const StationOffer& o : offers)
                if (o.CarKey == key) return o;
            return std::nullopt;
        });
        // The only offer by default: a car made with another key finds none unless the test adds
        // it.
        offers = {{"bmw", "ShopCar_bmw"}};
        Build();
    }

    engine::GameObject* Object(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = W().CreateObject(name);
        if (parent) go->GetTransform().SetParent(parent, false);
        return go;
    }
    engine::Button* NewButton(const std::string& name) { return Object(name)->AddComponent<engine::Button>(); }

    void Build() {
        // The hand-over manager and its panel.
        engine::GameObject* hud = Object("Hud");
        panel = Object("Lift Panel", &hud->GetTransform());
        repairBtn = NewButton("Repair");
        tuningBtn = NewButton("Tuning");
        returnBtn = NewButton("Return");
        notification = Object("Repair Notification");
        mainUI = Object("Main UI");
        playerUI = Object("Player UI");
        // Separate from the object that carries the PlayerCell, so when the manager hides
        // PlayerObject for a visit, the player component's object is not the one switched off.
        playerObject = Object("Player Body");
        engine::GameObject* managerObject = Object("Tuning Manager");
        // Inactive while its fields are filled: the manager's Awake hides the lift panel, which it
        // can do only once liftActionPanel is set.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<TuningManager>();
        manager->liftActionPanel = panel;
        manager->repairButton = repairBtn;
        manager->tuningButton = tuningBtn;
        manager->returnButton = returnBtn;
        manager->RepairNotification = notification;
        manager->MainUI = mainUI;
        manager->PlayerUI = playerUI;
        manager->PlayerObject = playerObject;
        managerObject->SetActive(true);

        // Four lifts: 1 is the owned-car repair lift, 2 the tuning lift, 3 the station's.
        engine::GameObject* setObject = Object("Lifts");
        liftSet = setObject->AddComponent<FakeLiftSet>();
        for (int i = 0; i < 4; ++i) {
            auto* lift = Object("Lift " + std::to_string(i), &setObject->GetTransform())->AddComponent<FakeLift>();
            // The id equals the position in the list, so an id recorded by FakeOrders can be
            // passed straight to Lift().
            lift->id = i;
            liftSet->lifts.emplace_back(lift);
        }

        camera = Object("Player Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->GetTransform().SetPosition({0, 1, -5});
        player = Object("Player")->AddComponent<Inventory::PlayerCell>();

        entry = &Object("Entry Point")->GetTransform();
        // Both points lie outside the zone's box, which reaches 4 units from the origin along x
        // and z. A car of MakeCar's size spans z 18 to 22 at the entry and x 5 to 7 at the exit,
        // so it touches the box at neither.
        entry->SetPosition({0, 0.5f, 20});
        exit = &Object("Exit Point")->GetTransform();
        exit->SetPosition({6, 0, 0});
        vantage = &Object("Vantage")->GetTransform();
        vantage->SetPosition({3, 3, 3});
        flightCamera = Object("Flight Camera");
        flightCamera->SetActive(false);

        // The zone: a trigger box around the origin with the detector, the station and the zone repair.
        engine::GameObject* zoneObject = Object("Lift Zone");
        // Stays inactive until the three components have their fields and injected services, so
        // none of them starts half wired.
        zoneObject->SetActive(false);
        auto* box = zoneObject->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({8, 4, 8});
        blue = Object("Blue FX");
        green = Object("Green FX");
        selectBtn = NewButton("Select");
        detector = zoneObject->AddComponent<ElevatorCarDetector>();
        detector->Blue_FX = blue;
        detector->Green_FX = green;
        detector->selectButton = selectBtn;
        detector->playerCamera = camera->GetComponent<engine::Camera>();
        interactBtn = NewButton("Interact");
        station = zoneObject->AddComponent<CarLiftInteraction>();
        station->Player = player;
        station->PlayerCamera = camera->GetComponent<engine::Camera>();
        station->cutsceneCameraPrefab = flightCamera;
        station->interactCameraTarget = vantage;
        station->interactButton = interactBtn;
        station->elevatorManager = setObject;
        // An index into the set given above, resolved through the lift set's interface rather than
        // a direct lift pointer.
        station->elevatorIndex = kStationLift;
        station->orderLevel = 2;
        station->entryPoint = entry;
        station->exitPoint = exit;
        zoneRepairBtn = NewButton("Zone Repair");
        zoneRepair = zoneObject->AddComponent<ElevatorRepairController>();
        zoneRepair->repairButton = zoneRepairBtn;
        zoneRepair->elevatorManager = setObject;
        zoneRepair->exitPoint = exit;
        // Made for the active scene, so Garage has to be loaded before Build runs.
        container = std::make_unique<engine::DiContainer>(W(), W().GetActiveScene());
        // The station and the zone repair share this one recorder, so started mixes the calls of
        // both in the order they came.
        container->Bind<IStationOrders>().FromInstance(orders);
        container->Inject(*station);
        container->Inject(*zoneRepair);
        zoneObject->SetActive(true);
        // Gives the newly activated components a frame before the test acts on them.
        W().RunFrames(1);
    }

    /// An owned car of `key` standing in the zone, with a hood, a left door and a trunk lid.
    engine::GameObject* MakeCar(const std::string& key, const std::string& id,
                                std::vector<PartSpec> parts = {{"hood", 2}, {"door_l", 2}, {"trunk", -1}},
                                bool drivable = true) {
        CarSelector* selector = SpawnParts("car_" + id, parts);
        // Callers get null when the parts could not be spawned, and have to check before using the
        // car.
        if (!selector) return nullptr;
        engine::GameObject& car = selector->GetGameObject();
        // Nothing here builds a floor, so with gravity on the car would sink away from the
        // position set below.
        car.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* col = car.AddComponent<engine::BoxCollider>();
        // At the default position the box spans x -1 to 1, y 0 to 1 and z -2 to 2, well inside the
        // zone.
        col->SetSize({2, 1, 4});
        auto* owned = car.AddComponent<OwnedCarComponent>();
        owned->CarKey_OwnedCar = key;
        car.AddComponent<UniqueID>()->id = id;
        // Without the controller the car is still owned and can stand in the zone, but has no
        // playerControl flag to drive by.
        if (drivable) car.AddComponent<Torqa_CarController>();
        // Every car starts at this same spot, so a test with two cars has to move one to keep them
        // from overlapping.
        car.GetTransform().SetPosition({0, 0.5f, 0});
        car.GetTransform().SetLocalScale({1, 1, 1});
        return &car;
    }

    /// Waits for the physics to report the car in the zone, then picks it as the player would.
    void Pick(engine::GameObject* car) {
        // A failed assertion in this helper ends only the helper; the calling test goes on unless
        // it checks for a fatal failure itself.
        W().RunFrames(3);
        ASSERT_TRUE(detector->IsInZone(car)) << car->Name() << " was not admitted";
        // The player walks up to the car: within the look's reach, in front of its nose.
        const engine::Bounds bounds = car->GetComponent<engine::BoxCollider>()->GetBounds();
        // For a default car the centre is (0, 0.5, 0) and the half length 2, so the camera goes to
        // z -3.5, 1.5 units before the nose at z -2.
        camera->GetTransform().SetPosition(bounds.Center() - glm::vec3(0, 0, bounds.Extents().z + 1.5f));
        camera->GetTransform().LookAt(bounds.Center());
        // The detector needs a frame to notice what the moved camera looks at; the click comes
        // after that, because it selects the looked-at car.
        W().RunFrames(1);
        ASSERT_EQ(detector->LookedCar(), car->GetComponent<OwnedCarComponent>());
        selectBtn->onClick.Invoke();
        ASSERT_EQ(detector->LastCar(), car);
    }

    // Unlike LiftAt this does not check the range: the index must be 0 to 3.
    FakeLift* Lift(int index) { return liftSet->lifts[static_cast<std::size_t>(index)].Get(); }

    /// Enough frames for a camera flight (or a roll-out) to end.
    void Flight() { W().RunFrames(300); }

    std::vector<StationOffer> offers;
    // Created once per fixture and not by Build, so a second SetUp within a test keeps the ids
    // already recorded.
    std::shared_ptr<FakeOrders> orders = std::make_shared<FakeOrders>();
    std::unique_ptr<engine::DiContainer> container;
    // The world owns the objects behind these raw pointers. Build assigns them anew, so after a
    // restart a test must read the members again rather than keep copies from before.
    TuningManager* manager = nullptr;
    engine::GameObject *panel = nullptr, *notification = nullptr, *mainUI = nullptr, *playerUI = nullptr,
                       *playerObject = nullptr;
    engine::Button *repairBtn = nullptr, *tuningBtn = nullptr, *returnBtn = nullptr, *selectBtn = nullptr,
                   *interactBtn = nullptr, *zoneRepairBtn = nullptr;
    FakeLiftSet* liftSet = nullptr;
    engine::GameObject* camera = nullptr;
    Inventory::PlayerCell* player = nullptr;
    engine::Transform *entry = nullptr, *exit = nullptr, *vantage = nullptr;
    engine::GameObject* flightCamera = nullptr;
    engine::GameObject *blue = nullptr, *green = nullptr;
    ElevatorCarDetector* detector = nullptr;
    CarLiftInteraction* station = nullptr;
    ElevatorRepairController* zoneRepair = nullptr;
};

}  // namespace game::testing
