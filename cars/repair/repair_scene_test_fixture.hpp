#pragma once
// A garage scene with the scene controller and the lift station's hand-over
// manager, and a small repair scene around LoadCarOrder, for the repair
// scene's tests: open it for an order, work on its parts, close it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cars/cars_test_fixture.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/core/world.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/testing/pointer_drag.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "orders/model/order.hpp"
#include "orders/station/tuning_manager.hpp"

namespace game::testing {

/// A left-button drag from `from` to `to` in four moves, one frame per step.
inline void DragPointer(engine::World& world, engine::ScriptedInput& input, glm::vec2 from, glm::vec2 to) {
    engine::testing::DragPointer(input, [&] { world.RunFrames(1); }, from, to);
}

/// A left-button click at `at`: move, press, release, one frame each.
inline void ClickPointer(engine::World& world, engine::ScriptedInput& input, glm::vec2 at) {
    input.MoveMouse(at);
    world.RunFrames(1);
    input.PressMouse(0);
    world.RunFrames(1);
    input.ReleaseMouse(0);
    world.RunFrames(1);
}

inline const char* kTestGarageScene = R"({"objects":[
    {"id":1,"name":"Station","components":[{"id":2,"type":"TuningManager"}]}]})";

/// The loader alone under a car stand; enough for the loader's own rules.
inline const char* kTestRepairScene = R"({"objects":[
    {"id":1,"name":"Car Stand"},
    {"id":2,"name":"Car Loader","components":[{"id":3,"type":"LoadCarOrder",
        "fields":{"carTarget":{"ref":1},"config":""}}]}]})";

class RepairOverGarageTest : public CarsTest {
protected:
    explicit RepairOverGarageTest(bool realContent = false) : CarsTest(realContent) {}

    /// The car "testcar" (shop and owned templates with the same parts, the
    /// owned one in reverse order), the garage and, unless `repairScene` is
    /// empty, that repair scene.
    void MakeWorld(const std::vector<PartSpec>& parts, const std::string& repairScene = kTestRepairScene) {
        std::vector<PartSpec> reversed(parts.rbegin(), parts.rend());
        hw.AddFile("templates/car_testcar_shop.json", CarTemplateText("car_testcar_shop", parts));
        hw.AddFile("templates/car_testcar_owned.json", CarTemplateText("car_testcar_owned", reversed));
        hw.AddFile("resources/CarsData.json", R"({"carEntries":[{"CarTypeP":1,"KeyCar":"testcar",
            "ShopPrefab":"car_testcar_shop","OwnedPrefab":"car_testcar_owned"}]})");
        hw.AddScene("Garage", kTestGarageScene);
        if (!repairScene.empty()) hw.AddScene("Repair", repairScene);
        W().LoadScene("Garage");
        W().RunFrames(1);
        controller = AdaptiveSceneController::GetOrCreate();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(TuningManager::Instance(), nullptr);
    }

    /// The test garage alone, for the content's own repair scene to open over it.
    void OpenTestGarage() {
        hw.AddScene("TestGarage", kTestGarageScene);
        W().LoadScene("TestGarage");
        W().RunFrames(1);
        controller = AdaptiveSceneController::GetOrCreate();
        ASSERT_NE(controller, nullptr);
    }

    static std::shared_ptr<Order> MakeOrder(std::vector<Detail> breakdowns, int level = 2, std::string id = {}) {
        auto order = std::make_shared<Order>(level, "testcar", "", std::move(breakdowns), CarTypeEnum::BMW);
        order->Id = std::move(id);
        return order;
    }

    /// Opens the repair scene for `order` and runs until the saved fitting is restored.
    void Open(std::shared_ptr<const Order> order) {
        ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{order->Car, false, order, nullptr}, false));
        W().RunFrames(3);
        ASSERT_TRUE(W().GetSceneByName("Repair").IsLoaded());
    }

    void Close(AdaptiveSceneController::SceneResult result) {
        ASSERT_TRUE(controller->CloseAdaptiveScene(result));
        W().RunFrames(2);
        ASSERT_FALSE(W().GetSceneByName("Repair").IsLoaded());
    }

    static DetailView* Part(const std::string& id) { return LoadCarOrder::FindOnName(id).Get(); }

    /// The part is unscrewed and lies in the strip: off the car, its view still one of the car's parts.
    static void TakeOff(const std::string& id) {
        DetailView* part = Part(id);
        ASSERT_NE(part, nullptr) << id;
        part->IsSet = false;
        part->GetGameObject().SetActive(false);
    }

    engine::PrefStore& Prefs() { return W().Prefs(); }

    AdaptiveSceneController* controller = nullptr;
};

}  // namespace game::testing
