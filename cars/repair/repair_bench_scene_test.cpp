// The repair bench in the repair scene as the content sets it up: a broken
// part taken off the car, dragged from the real strip onto the bench with the
// pointer, repaired for money and fitted back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/cells/warehouse_cell_view.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/car_cell.hpp"
#include "cars/repair/repair_cell.hpp"
#include "cars/repair/repair_links.hpp"
#include "cars/repair/repair_scene_test_fixture.hpp"
#include "cars/warehouse/ware_inventory.hpp"
#include "engine/core/content.hpp"
#include "engine/di/scene_context.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_graphic.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/wallet/coins.hpp"
#include "player/inventory/cell_action.hpp"

namespace game {
namespace {

// Opens the repair scene over the garage with one order, whose hood needs repair, and keeps the
// wallet, strip and bench for the tests. The tests act through scripted pointer drags and world
// time, and read the results from the cells.
class RepairBenchScene : public testing::RepairOverGarageTest {
protected:
    // Runs before SetUp, so the interface component types and the screen size are in place when
    // the scenes open.
    RepairBenchScene() : RepairOverGarageTest(true), input(W().Input()) {
        engine::RegisterUiComponents();
        W().Input().SetScreenSize({1280, 720});
    }

    void SetUp() override {
        OpenTestGarage();
        // A fatal assertion inside OpenTestGarage only returns from that call, so SetUp has to
        // stop by itself.
        if (HasFatalFailure()) return;
        Prefs().SetInt("first_launch_v1", 1);
        // Enough for one repair: it costs 20 and leaves 10, which does not pay for a second.
        Prefs().SetInt("coins", 30);
        wallet = W().CreateObject("Wallet")->AddComponent<Coins>();
        auto order = std::make_shared<Order>(4, "bmw", "ShopCar_bmw", std::vector<Detail>{{"hood", EBreak::Repair, false}},
                                             CarTypeEnum::BMW);
        Open(order);
        strip = W().FindObjectOfType<ViewInventory>(true);
        bench = W().FindObjectOfType<RepairCell>(true);
        ASSERT_TRUE(strip && bench);
    }

    static glm::vec2 Centre(const engine::Transform& t) {
        // Corners 0 and 2 lie opposite each other, so their mean is the middle: (100, 200) and
        // (300, 260) give (200, 230). The transform must be a RectTransform, as the cast is
        // unchecked.
        auto corners = static_cast<const engine::RectTransform&>(t).GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    void Drag(glm::vec2 from, glm::vec2 to) { testing::DragPointer(W(), input, from, to); }

    ViewCellNotifRepair* StripPart(int slot) const {
        // The slot must exist and hold a cell, since neither is checked; a resource of another
        // type gives null.
        return dynamic_cast<ViewCellNotifRepair*>(strip->Cell(slot)->Resource());
    }

    /// The part comes off the car into the strip, as the bolt machine hands it over; null without it.
    DetailView* TakeIntoStrip(const char* id) {
        DetailView* part = Part(id);
        if (!part) return nullptr;
        // The same state RepairCar::DropDetail leaves: unfitted and hidden. The part must be
        // selected before AddResourceNotif, because the strip takes whatever part is selected at
        // that moment.
        part->IsSet = false;
        part->GetGameObject().SetActive(false);
        LoadCarOrder::SetSelectDetail(part->GetDetailData());
        strip->AddResourceNotif();
        return part;
    }

    /// Shown by the cell itself (a warehouse cell may sit in the closed warehouse window).
    static bool Shown(engine::Component* c) { return c && c->GetGameObject().ActiveSelf(); }
    // One letter per badge in the order none, repair, replace, with a dash for a hidden or unwired
    // one: only the repair badge showing gives "-R-".
    static std::string Badges(engine::Component* none, engine::Component* repair, engine::Component* replace) {
        return std::string(Shown(none) ? "N" : "-") + (Shown(repair) ? "R" : "-") + (Shown(replace) ? "X" : "-");
    }
    /// The picture is shown and names a sprite that the content has a file for.
    void ExpectPicture(engine::Image* icon, const char* what) {
        // A failure here ends this helper only; the calling test carries on with its other checks.
        ASSERT_NE(icon, nullptr) << what << " wires its picture";
        EXPECT_TRUE(Shown(icon)) << what;
        EXPECT_TRUE(W().GetContent().ReadText("sprites/" + icon->sprite + ".png"))
            << what << ": '" << icon->sprite << "' has a file";
    }

    engine::ScriptedInput input;
    Coins* wallet = nullptr;
    ViewInventory* strip = nullptr;
    RepairCell* bench = nullptr;
};

TEST_F(RepairBenchScene, TheSceneHoldsTheBenchTheWarehouseAndTheFittingCell) {
    auto* context = W().FindObjectOfType<engine::SceneContext>();
    ASSERT_TRUE(context && context->Container());
    EXPECT_NE(context->Container()->TryResolve<IWarehouseStore>(), nullptr);
    // The container must hand out the scene's own component, not a second instance with its own
    // contents.
    EXPECT_EQ(context->Container()->TryResolve<WareInventory>(), W().FindObjectOfType<WareInventory>(true));
    EXPECT_NE(CarCell::Instance(), nullptr);
    EXPECT_EQ(bench->_inventory.Get(), strip) << "the bench found the strip through the container";
}

TEST_F(RepairBenchScene, APartIsRepairedOnTheBenchAndFittedBackIntact) {
    DetailView* hood = TakeIntoStrip("hood");
    ASSERT_NE(hood, nullptr);
    ASSERT_EQ(StripPart(0)->Name, "hood");

    // Dropping the part on the bench starts the repair and takes the price at once: 30 - 20 = 10.
    Drag(Centre(strip->Cell(0)->GetTransform()), Centre(bench->GetTransform()));
    EXPECT_EQ(wallet->Coin(), 10);
    EXPECT_TRUE(StripPart(0)->Name.empty()) << "the part went onto the bench";
    EXPECT_EQ(bench->cell->Name, "hood");

    // The extra 0.2 carries the clock past the end of the repair, so the part has already returned
    // when the bench is checked.
    W().Advance(bench->timeRepair + 0.2);
    EXPECT_TRUE(bench->cell->Name.empty());
    ViewCellNotifRepair* back = StripPart(0);
    ASSERT_EQ(back->Name, "hood");
    ASSERT_TRUE(back->DetailContent);
    // The record came in as Repair, so None shows that the bench changed the damage and did not
    // just send the part back.
    EXPECT_EQ(back->DetailContent->BreakType, EBreak::None);

    // A second repair costs more than is left: the part stays in its slot.
    back->DetailContent->BreakType = EBreak::Repair;
    // The record is broken again by hand and selected again, so this drag differs from the first
    // only in the money left.
    LoadCarOrder::SetSelectDetail(back->DetailContent);
    Drag(Centre(strip->Cell(0)->GetTransform()), Centre(bench->GetTransform()));
    // A refused repair must change nothing: the balance, the strip slot and the empty bench are
    // each checked.
    EXPECT_EQ(wallet->Coin(), 10);
    EXPECT_EQ(StripPart(0)->Name, "hood");
    EXPECT_TRUE(bench->cell->Name.empty());
    // Undoes the damage set above, so the part goes back to the car as the paid repair left it.
    back->DetailContent->BreakType = EBreak::None;

    ASSERT_TRUE(back->OfferToCar()) << "dropped over the car";
    EXPECT_TRUE(hood->GetGameObject().ActiveSelf());
    // The view on the car must carry the repaired record, not the broken one it was taken off
    // with.
    EXPECT_EQ(hood->GetDetailData().BreakType, EBreak::None);
    // Without bolts the checks below would say nothing about screwing the part on.
    ASSERT_GT(hood->GetCountBolt(), 0);
    EXPECT_FALSE(hood->IsSet) << "fitted once its bolts are driven in";
    // RepairCar counts driven bolts up from here to GetCountBolt, so a leftover count would finish
    // the fitting early.
    EXPECT_EQ(hood->BoltCheck, 0);
}

TEST_F(RepairBenchScene, TheBenchAndTheWarehouseShowAPartsPictureAndTheBadgeOfItsDamage) {
    DetailView* hood = TakeIntoStrip("hood");
    ASSERT_NE(hood, nullptr);
    Drag(Centre(strip->Cell(0)->GetTransform()), Centre(bench->GetTransform()));
    auto* onBench = dynamic_cast<ViewCellNotifRepair*>(bench->cell.Get());
    ASSERT_NE(onBench, nullptr);
    ASSERT_EQ(onBench->Name, "hood");
    ExpectPicture(onBench->icon.Get(), "the bench");
    EXPECT_EQ(Badges(onBench->n_none.Get(), onBench->n_repair.Get(), onBench->n_replace.Get()), "-R-");

    auto* warehouse = W().FindObjectOfType<WareInventory>(true);
    ASSERT_NE(warehouse, nullptr);
    // Put in directly with Replacement damage, so the warehouse is tested without the strip and
    // needs a different badge from the hood's.
    warehouse->AddWarehouseDetail(DetailData("trunk", "", TuningDetailType::None, "", "", EBreak::Replacement), "bmw");
    WarehouseCellView* shown = nullptr;
    // The cell is found by its part's identifier, as its position in the warehouse is not fixed by
    // this test.
    for (WarehouseCellView* view : W().FindObjectsOfType<WarehouseCellView>(true))
        if (view->DetailContent() && view->DetailContent()->Detail == "trunk") shown = view;
    ASSERT_NE(shown, nullptr);
    ExpectPicture(shown->icon.Get(), "the warehouse cell");
    ASSERT_TRUE(shown->nameText && shown->priceText);
    EXPECT_FALSE(shown->nameText->GetText().empty());
    EXPECT_TRUE(Shown(shown->priceText.Get()));
    EXPECT_EQ(Badges(shown->n_none.Get(), shown->n_repair.Get(), shown->n_replace.Get()), "--X");
}

}  // namespace
}  // namespace game
