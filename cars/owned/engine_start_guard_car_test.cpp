// The engine lock on a real car template: the car's CarSelector answers it.
#include <gtest/gtest.h>

#include <string>

#include "cars/cars_test_fixture.hpp"
#include "cars/owned/engine_start_guard.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "driving/vehicle/test_car.hpp"
#include "engine/base/log.hpp"

namespace game {
namespace {

class EngineStartGuardOnACar : public testing::CarsTest {
protected:
    // A drivable body whose guard reads the parts of a content car template.
    void Build(const std::string& templateName) {
        selector = Spawn(templateName);
        ASSERT_NE(selector, nullptr);
        car = testing::MakeCar(W(), {0, 0.6f, 0});
        // The object is off while the guard is added, so that the guard wakes only after its
        // selector is set. Awake would otherwise look for the parts on the car's own object, while
        // they belong to the separately spawned template.
        car->GetGameObject().SetActive(false);
        guard = car->GetGameObject().AddComponent<EngineStartGuard>();
        guard->selector = selector;
        car->GetGameObject().SetActive(true);
    }

    CarSelector* selector = nullptr;
    Torqa_CarController* car = nullptr;
    EngineStartGuard* guard = nullptr;
};

TEST_F(EngineStartGuardOnACar, TheRequiredPartsAreTheEngineLayersParts) {
    Build("car_bmw_owned");
    // Compares whole vectors, so the order in which the parts are found counts as well as the ids.
    EXPECT_EQ(guard->requiredEngineDetailIds,
              (std::vector<std::string>{"engine_block", "radiator", "starter", "battery", "air_filter"}));
    EXPECT_FALSE(guard->EngineLocked());
}

TEST_F(EngineStartGuardOnACar, ABrokenOrMissingEnginePartRefusesTheStartUntilRepaired) {
    struct Case {
        const char* car;
        const char* part;
        bool broken;  // else removed
        // Expected in two log lines: the guard's own and the one that starts with "Engine
        // blocked".
        std::string reason;
    };
    const Case cases[] = {
        {"car_bmw_owned", "engine_block", true, "detail broken: engine_block"},
        {"car_volga_owned", "battery", false, "detail not set: battery"},
        {"car_gazel_shop", "starter", false, "detail not set: starter"},
    };
    for (const Case& c : cases) {
        Build(c.car);
        DetailView* part = selector->FindDetail(c.part);
        ASSERT_NE(part, nullptr) << c.car << " " << c.part;
        // The part is changed after the guard was enabled and had made its first check, so the
        // refusal below can only come from a new check made by StartEngine.
        if (c.broken) part->GetDetailData().BreakType = EBreak::Repair;
        else selector->ToggleDetailById(c.part, false);

        engine::LogCapture log;
        car->StartEngine();
        EXPECT_FALSE(car->EngineRunning()) << c.car;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[EngineStartGuard] " + c.reason)) << c.car;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Engine blocked: " + c.reason)) << c.car;

        // Undoes the change without calling the guard; the next start has to notice the repair by
        // itself.
        if (c.broken) part->GetDetailData().BreakType = EBreak::None;
        else selector->ToggleDetailById(c.part, true);
        // Drops the lines of the refused start, which would make the check for no "Engine blocked"
        // line fail.
        log.Clear();
        car->StartEngine();
        EXPECT_TRUE(car->EngineRunning()) << c.car << ": repaired";
        EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Engine blocked")) << c.car;
    }
}

}  // namespace
}  // namespace game
