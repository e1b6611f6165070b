/*
 * Checks MarkSpawnedCarForSaving against real components in a headless world, looking at its
 * result, the id, the DynamicInstance and the warning. The first test runs a table of cases, each
 * in a world of its own so that no manager or car carries over. The second marks two cars in one
 * world, one with a template outside the list.
 */
#include "trade/spawn/spawned_car_marking.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/persistence/dynamic_instance.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"
#include "frame/persistence/unique_id.hpp"

namespace game {
namespace {

TEST(SpawnedCarMarking, ACarMadeAtRunTimeGetsAFreshIdAndItsTemplatesIndex) {
    struct Case {
        const char* what;
        bool manager;
        bool listed;
        std::string id;
        bool marked;
        const char* warning;
    };
    // In the row without a manager, `listed` has no effect, because the list is filled only when a
    // manager is made.
    const Case cases[] = {
        {"template in the list", true, true, "", true, ""},
        {"the car park's record id", true, true, "record-7", true, ""},
        {"no world save in the scene", false, true, "", false, "no UnifiedSaveLoadManager"},
        {"an empty list", true, false, "", false, "the prefabList is empty"},
    };
    for (const Case& c : cases) {
        engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
        engine::World& w = hw.GetWorld();
        engine::GameObject* other = w.CreateObject("Other Template");
        engine::GameObject* carTemplate = w.CreateObject("Car Template");
        if (c.manager) {
            auto* manager = w.CreateObject("WorldSave")->AddComponent<UnifiedSaveLoadManager>();
            // The other template takes slot 0, so the car's template lands at 1 and a wrongly
            // reported 0 would be noticed.
            manager->prefabList.push_back(other);
            if (c.listed) manager->prefabList.push_back(carTemplate);
            else manager->prefabList.clear();
        }
        engine::GameObject* car = w.CreateObject("Bought Car");
        engine::LogCapture log;
        EXPECT_EQ(MarkSpawnedCarForSaving(*car, carTemplate, c.id), c.marked) << c.what;
        // Read for the failing rows too: the id must be there even when the car is not marked.
        const std::string& id = car->GetComponent<UniqueID>()->ID();
        if (c.id.empty()) {
            EXPECT_TRUE(
                std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
                << c.what << ": " << id;
        } else {
            EXPECT_EQ(id, c.id) << c.what;
        }
        auto* dyn = car->GetComponent<DynamicInstance>();
        EXPECT_EQ(dyn != nullptr, c.marked) << c.what;
        if (dyn) {
            EXPECT_EQ(dyn->prefabIndex, 1) << c.what;
        }
        // An empty string means the row has no warning to look for.
        if (*c.warning) {
            EXPECT_TRUE(log.ContainsWarning(c.warning)) << c.what;
        }
    }
}

TEST(SpawnedCarMarking, ATemplateNotInTheListLeavesTheCarUnmarkedAndTwoCarsNeverShareAnId) {
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    engine::World& w = hw.GetWorld();
    engine::GameObject* listed = w.CreateObject("Listed");
    w.CreateObject("WorldSave")->AddComponent<UnifiedSaveLoadManager>()->prefabList.push_back(listed);
    engine::GameObject* a = w.CreateObject("A");
    engine::GameObject* b = w.CreateObject("B");
    engine::LogCapture log;
    // Both calls leave out the id, so each car gets a generated one, the refused car included; the
    // last check compares the two.
    EXPECT_FALSE(MarkSpawnedCarForSaving(*a, w.CreateObject("Unlisted")));
    EXPECT_TRUE(log.ContainsWarning("is not in the prefabList"));
    EXPECT_EQ(a->GetComponent<DynamicInstance>(), nullptr);
    EXPECT_TRUE(MarkSpawnedCarForSaving(*b, listed));
    EXPECT_NE(a->GetComponent<UniqueID>()->ID(), b->GetComponent<UniqueID>()->ID());
}

}  // namespace
}  // namespace game
