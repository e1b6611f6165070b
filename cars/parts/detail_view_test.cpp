/*
 * Runs part views through their bolt, damage and tuning calls and checks the result that a player
 * would see: which bolt objects are active, which mesh and material are on the renderer, and what
 * the part's record says. Most tests spawn a car with a single part through Part(), while the
 * weight and animation tests spawn their own template. Bolt state builds up from call to call, so
 * the order of steps inside a test matters. The last test also moves the world clock forward,
 * because unscrewing is a routine that spans several frames.
 */
#include "cars/parts/detail_view.hpp"

#include <gtest/gtest.h>

#include "cars/cars_test_fixture.hpp"
#include "cars/catalogue/tuning_details_config.hpp"
#include "engine/anim/animator.hpp"
#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/routine/scheduler.hpp"

namespace game {
namespace {

using testing::CarsTest;

class DetailViewTest : public CarsTest {
protected:
    // Spawns a car holding just this part and returns its view. The template name is built from
    // the id, so parts with different ids come from different templates. A count of -1 asks for a
    // part without bolts. Null comes back when the car did not spawn, so callers assert on the
    // result before using it.
    DetailView* Part(const char* id, int bolts) {
        CarSelector* car = SpawnParts(std::string("part_") + id, {{id, bolts}});
        return car ? car->FindDetail(id) : nullptr;
    }

    // Reads each bolt view's own active flag in slot order, so entry i belongs to bolt i.
    static std::vector<bool> Shown(const DetailView& part) {
        std::vector<bool> shown;
        for (const auto& bolt : part.GetBolts()) shown.push_back(bolt->boltView->ActiveSelf());
        return shown;
    }
};

// Hidden does not mean unscrewed: the counter starts at the full 4 and each slot reads -1, which
// stands for a bolt that is screwed in.
TEST_F(DetailViewTest, ANewPartHasAllBoltsHiddenAndTheirCollidersOff) {
    DetailView* part = Part("hood", 4);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->IsSet);
    EXPECT_EQ(part->BoltCheck, 4);
    EXPECT_EQ(Shown(*part), std::vector<bool>(4, false));
    for (const auto& bolt : part->GetBolts()) EXPECT_FALSE(bolt->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_EQ(part->BoltIds(), std::vector<int>(4, -1));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(part->GetBolts()[static_cast<std::size_t>(i)]->GetId(), i);
}

// One part goes through the whole table, so each row starts from the state the row before it left
// behind.
TEST_F(DetailViewTest, BoltSlotsMoveBetweenScrewedHandledAndBack) {
    DetailView* part = Part("hood", 4);
    ASSERT_NE(part, nullptr);
    struct Step {
        const char* what;
        std::function<void(DetailView&)> act;
        std::vector<bool> shown;
        std::vector<int> slots;
    };
    // A slot at -1 is shown while bolt mode is on; a handled slot is shown while it is off. With
    // bolt 2 handled, leaving the mode therefore shows bolt 2 alone, and coming back shows the
    // other three. CloseBolt resets the slots to -1 but leaves visibility as it was, so all four
    // bolts reappear only at the next SetBoltsActive(true).
    const Step steps[] = {
        {"enter bolt mode", [](DetailView& p) { p.SetBoltsActive(true); }, {true, true, true, true}, {-1, -1, -1, -1}},
        {"unscrew bolt 2", [](DetailView& p) { p.SetBoltActive(false, 2); }, {true, true, false, true}, {-1, -1, 2, -1}},
        {"leave bolt mode", [](DetailView& p) { p.SetBoltsActive(false); }, {false, false, true, false}, {-1, -1, 2, -1}},
        {"come back", [](DetailView& p) { p.SetBoltsActive(true); }, {true, true, false, true}, {-1, -1, 2, -1}},
        {"unscrew bolt 0", [](DetailView& p) { p.SetBoltActive(false, 0); }, {false, true, false, true}, {0, -1, 2, -1}},
        {"an out-of-range slot", [](DetailView& p) { p.SetBoltActive(false, 9); }, {false, true, false, true}, {0, -1, 2, -1}},
        {"taken off", [](DetailView& p) { p.CloseBolt(); }, {false, true, false, true}, {-1, -1, -1, -1}},
        {"bolt mode again", [](DetailView& p) { p.SetBoltsActive(true); }, {true, true, true, true}, {-1, -1, -1, -1}},
    };
    for (const Step& step : steps) {
        step.act(*part);
        EXPECT_EQ(Shown(*part), step.shown) << step.what;
        EXPECT_EQ(part->BoltIds(), step.slots) << step.what;
    }
}

TEST_F(DetailViewTest, APartWithoutBoltsIgnoresEveryBoltCall) {
    for (int count : {-1, 0}) {
        DetailView* part = Part(count < 0 ? "mirror" : "panel", -1);
        ASSERT_NE(part, nullptr);
        // Both parts spawn with -1; the count is overwritten here so that 0 is also tried as a "no
        // bolts" value.
        part->SetCountBolt(count);
        part->SetBoltsActive(true);
        part->SetBoltActive(false, 0);
        part->CloseBolt();
        EXPECT_TRUE(part->BoltIds().empty()) << count;
    }
}

TEST_F(DetailViewTest, MaterialsFollowDamageAndHighlight) {
    DetailView* part = Part("door", -1);
    ASSERT_NE(part, nullptr);
    struct Case {
        EBreak damage;
        const char* unselected;
        const char* selected;
    };
    for (const Case c : {Case{EBreak::None, "chrome", "part_green_transparent"},
                         Case{EBreak::Replacement, "part_crash", "part_red_transparent"},
                         Case{EBreak::Repair, "part_crash", "part_red_transparent"}}) {
        // Writing the record does not by itself promise a new look; UnSelect and SelectBreak
        // choose the material from it. BaseMaterial ignores damage and returns to chrome even for
        // a broken part.
        part->GetDetailData().BreakType = c.damage;
        part->UnSelect();
        EXPECT_EQ(part->CurrentMaterial(), c.unselected);
        part->SelectBreak();
        EXPECT_EQ(part->CurrentMaterial(), c.selected);
        part->BaseMaterial();
        EXPECT_EQ(part->CurrentMaterial(), "chrome");
    }
}

TEST_F(DetailViewTest, ATuningPartAndTheStockPartSwapMeshMaterialAndRecord) {
    DetailView* part = Part("wheel", -1);
    ASSERT_NE(part, nullptr);
    TuningDetailData disk;
    disk.DetailKey = "disk_1";
    disk.DetailType = TuningDetailType::Wheel;
    disk.Mesh = "Sphere";
    disk.MeshMaterial = "tuning_disk_gold";
    disk.DetailData.Detail = "wheel_fl";
    // A copy, since GetDetailData returns a reference to the record that fitting the disk
    // overwrites.
    const DetailData stock = part->GetDetailData();
    part->SetTuningDisk("wheel", disk);
    // The slot name passed to SetTuningDisk wins over the "wheel_fl" inside the tuning data, and
    // the disk's own key lands in TunningDetailKey.
    EXPECT_EQ(part->GetDetailData(), DetailData("wheel", "disk_1", TuningDetailType::Wheel, "Sphere",
                                                "tuning_disk_gold", EBreak::None));
    EXPECT_EQ(part->CurrentMesh(), "Sphere");
    EXPECT_EQ(part->OriginalMaterial(), "tuning_disk_gold");
    part->SetBasMeshAndMaterial(&stock);
    EXPECT_EQ(part->CurrentMesh(), "Cube");
    EXPECT_EQ(part->CurrentMaterial(), "chrome");
    EXPECT_TRUE(part->GetDetailData().TunningDetailKey.empty());
    engine::LogCapture log;
    part->SetBasMeshAndMaterial(nullptr);
    EXPECT_TRUE(log.ContainsError("NULL"));
}

TEST_F(DetailViewTest, ANewPartWithoutWeightGetsThree) {
    CarStats stats;
    EXPECT_EQ(stats, (CarStats{0, 0, 0, 0, 0, 3, 0, 0}));
    // The template writes a weight of 0 explicitly, so the 3 expected below cannot come from the
    // CarStats default alone.
    hw.AddFile("templates/light.json",
               R"({"objects": [{"id": 1, "name": "light", "components": [{"type": "CarSelector"}]},
                   {"id": 2, "name": "p", "parent": 1, "components": [{"type": "DetailView",
                    "fields": {"DetailData": {"Detail": "p"}, "carStats": {"Weight": 0}}}]}]})");
    CarSelector* car = Spawn("light");
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->FindDetail("p")->carStats->Weight, 3.f);
}

TEST_F(DetailViewTest, ABoltUnscrewsThroughItsAnimatorAndSettlesAfterTheEndEvent) {
    CarSelector* car = Spawn("car_bmw_shop");
    ASSERT_NE(car, nullptr);
    DetailView* hood = car->FindDetail("hood");
    ASSERT_NE(hood, nullptr);
    ASSERT_EQ(hood->GetCountBolt(), 4);
    hood->SetBoltsActive(true);
    Bolt* bolt = hood->GetBolts()[1].Get();
    ASSERT_TRUE(bolt->animator);
    engine::LogCapture log;
    bool done = false;
    // The coroutine reaches bolt and done through the lambda's captures, so the lambda is kept in
    // a named local that outlives the routine.
    auto unscrew = [&]() -> engine::Task<void> {
        co_await bolt->PlayUnscrewAnimation();
        done = true;
    };
    W().Routines().Run(unscrew());
    EXPECT_TRUE(bolt->isAnim);
    // The clock reads 0.3 s here, 0.8 s after the next advance and 1.4 s after the last. The
    // awaiting routine resumes by 0.8 s with the bolt hidden, yet isAnim stays true until the bolt
    // has settled.
    W().Advance(0.3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "✔ В состоянии Bolt Unscrew"));
    EXPECT_FALSE(done);
    W().Advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "OnUnscrewFinished"));
    EXPECT_FALSE(bolt->boltView->ActiveSelf());
    EXPECT_TRUE(bolt->isAnim) << "busy until the bolt has settled";
    W().Advance(0.6);
    EXPECT_FALSE(bolt->isAnim);
}

}  // namespace
}  // namespace game
