// The station's template as the garage instantiates it.
#include <gtest/gtest.h>

#include "cars/cars_test_fixture.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/ui/button.hpp"
#include "orders/station/car_lift_interaction.hpp"
#include "orders/station/elevator_car_detector.hpp"
#include "orders/station/elevator_repair_controller.hpp"
#include "orders/station/tuning_manager.hpp"

namespace game::testing {
namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class StationContent : public CarsTest {};

// Builds a scene whose only object comes from the station template, then checks that the
// references between its components are set. A broken link in the template shows up here and not
// first in play.
TEST_F(StationContent, TheTemplateBuildsTheStationItsZoneAndItsPanelWithoutErrors) {
    hw.AddScene("StationCorner", R"({"objects": [{"id": 1, "name": "Station", "template": "garage_station"}]})");
    // Has to exist before the scene loads, as errors logged while the template is built count too.
    engine::LogCapture log;
    W().LoadScene("StationCorner");
    W().RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The count above only says how many errors there were; this adds the text of each to the
    // failure.
    for (const auto& e : log.Entries()) if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;

    auto* station = W().FindObjectOfType<CarLiftInteraction>();
    auto* detector = W().FindObjectOfType<ElevatorCarDetector>();
    auto* zoneRepair = W().FindObjectOfType<ElevatorRepairController>();
    ASSERT_NE(station, nullptr);
    ASSERT_NE(detector, nullptr);
    ASSERT_NE(zoneRepair, nullptr);
    EXPECT_EQ(&station->GetGameObject(), &detector->GetGameObject()) << "the station reads the zone's detector";
    ASSERT_NE(station->entryPoint.Get(), nullptr);
    ASSERT_NE(station->exitPoint.Get(), nullptr);
    ASSERT_NE(station->cutsceneCameraPrefab.Get(), nullptr);
    EXPECT_FALSE(station->cutsceneCameraPrefab.Get()->ActiveSelf()) << "the flight camera waits to be copied";
    EXPECT_NE(zoneRepair->repairButton.Get(), nullptr);

    TuningManager* manager = TuningManager::Instance();
    // The pointer checks that stop the test come before the lines that read through them, so a
    // missing link fails cleanly instead of crashing the run.
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->liftActionPanel.Get(), nullptr);
    EXPECT_FALSE(manager->liftActionPanel.Get()->ActiveSelf());
    EXPECT_NE(manager->repairButton.Get(), nullptr);
    EXPECT_NE(manager->tuningButton.Get(), nullptr);
    EXPECT_NE(manager->returnButton.Get(), nullptr);
    EXPECT_NE(manager->RepairNotification.Get(), nullptr);
    EXPECT_TRUE(detector->Blue_FX.Get()->ActiveSelf()) << "the empty zone shows blue";
}

}  // namespace
}  // namespace game::testing
