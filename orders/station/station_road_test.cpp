// An owned car through the lift station with the world save around it: what
// a player who quits and comes back finds.
#include <gtest/gtest.h>

#include "frame/persistence/dynamic_instance.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"
#include "frame/persistence/vehicle_seat_hooks.hpp"
#include "orders/station/station_test_fixture.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game::testing {
namespace {

class StationRoad : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        AddWorldSave();
    }

    /// The same garage again after a quit: the scene, the station, the world save.
    void Restart() {
        hw.Restart();
        seatedIn = nullptr;
        StationTest::SetUp();
        AddWorldSave();
    }

    void AddWorldSave() {
        // Seating goes through the vehicle side's hooks; here the car controller's flag is the seat.
        VehicleSeatHooks& hooks = VehicleSeatHooks::Of(W());
        hooks.PlayerControl = [](const engine::GameObject& go) -> std::optional<bool> {
            if (auto* c = go.GetComponent<Torqa_CarController>()) return c->playerControl;
            return std::nullopt;
        };
        hooks.HasEnterExitVehicle = [](const engine::GameObject& go) {
            return go.GetComponent<Torqa_CarController>() != nullptr;
        };
        hooks.InVehicle = [this](const engine::GameObject&) { return seatedIn.Get(); };
        hooks.GetIn = [this](engine::GameObject&, engine::GameObject& car) {
            seatedIn = &car;
            car.GetComponent<Torqa_CarController>()->playerControl = true;
        };
        carTemplate = MakeCar("bmw", "template");
        W().Destroy(carTemplate->GetComponent<UniqueID>());
        carTemplate->GetTransform().SetPosition({0, -500, 0});
        engine::GameObject* saveObject = Object("World Save");
        saveObject->SetActive(false);
        worldSave = saveObject->AddComponent<UnifiedSaveLoadManager>();
        worldSave->Character = &player->GetGameObject();
        worldSave->prefabList.emplace_back(carTemplate);
        saveObject->SetActive(true);
        W().RunFrames(3);
        ASSERT_TRUE(worldSave->StartUpDone());
    }

    /// A car the player bought: made from the template, marked for the world save.
    engine::GameObject* BuyCar(const std::string& id) {
        engine::GameObject* car = W().Instantiate(*carTemplate);
        car->AddComponent<UniqueID>()->id = id;
        car->AddComponent<DynamicInstance>()->prefabIndex = 0;
        car->GetComponent<OwnedCarComponent>()->CarKey_OwnedCar = "bmw";
        car->GetTransform().SetPosition({0, 0.5f, 0});  // driven into the lift zone
        return car;
    }

    engine::GameObject* CarWithId(const std::string& id) {
        engine::GameObject* found = nullptr;
        W().ForEachObject([&](engine::GameObject& go) {
            auto* uid = go.GetComponent<UniqueID>();
            if (!found && uid && uid->id == id && go.GetComponent<DynamicInstance>()) found = &go;
        });
        return found;
    }

    engine::GameObject* carTemplate = nullptr;
    UnifiedSaveLoadManager* worldSave = nullptr;
    engine::Handle<engine::GameObject> seatedIn;
};

TEST_F(StationRoad, ACarSavedOnTheStationComesBackWhereItArrivedWithItsScale) {
    engine::GameObject* car = BuyCar("bought-1");
    car->GetTransform().SetPosition({1.5f, 0.5f, -1});
    car->GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
    Pick(car);
    station->OpenActionPanel();
    Flight();
    repairBtn->onClick.Invoke();  // raised on the station's lift, the repair scene open
    W().RunFrames(3);
    ASSERT_NE(car->GetTransform().Parent(), nullptr) << "on the lift";

    Restart();
    W().RunFrames(3);
    engine::GameObject* back = CarWithId("bought-1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTransform().Parent(), nullptr);
    EXPECT_EQ(back->GetTransform().Position(), glm::vec3(1.5f, 0.5f, -1));
    EXPECT_EQ(back->GetTransform().LocalScale(), glm::vec3(1.2f));
    EXPECT_FALSE(back->GetComponent<OwnedCarComponent>()->onRepairStation);
}

TEST_F(StationRoad, AfterReturnTheCarIsSavedAtTheExitWithThePlayerInIt) {
    engine::GameObject* car = BuyCar("bought-2");
    Pick(car);
    station->OpenActionPanel();
    Flight();
    returnBtn->onClick.Invoke();
    Flight();
    ASSERT_EQ(car->GetTransform().Position(), exit->Position());
    VehicleSeatHooks::Of(W()).Seat(player->GetGameObject(), *car);  // the player drives off

    Restart();
    W().RunFrames(3);
    W().RunFrames(90);  // the delayed seating
    engine::GameObject* back = CarWithId("bought-2");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTransform().Position(), exit->Position());
    EXPECT_EQ(back->GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_EQ(seatedIn.Get(), back);
}

}  // namespace
}  // namespace game::testing
