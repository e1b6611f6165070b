// The repair scene as the game ships it (content/scenes/repair.json with the
// windows template), opened for a board order on the BMW: the presenter comes
// from the scene's container and works through the real strip and warehouse.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cars/cars_test_fixture.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/repair_view.hpp"
#include "cars/repair/shop_cell.hpp"
#include "cars/repair/ui_car_repair.hpp"
#include "cars/repair/ui_shop.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/wallet/coins.hpp"
#include "orders/model/order.hpp"

namespace game {
namespace {

// The shipped scene, with a warehouse of loose parts added when the scene has none yet.
std::string ShippedRepairScene() {
    // A file that can't be opened yields an empty text here rather than an error, so a wrong
    // content directory shows up later, when the scene is opened.
    std::ifstream in(engine::testing::HeadlessWorld::RepoContentDir() / "scenes" / "repair.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    // Either text already in the file leaves it untouched, so the scene never gets a second
    // warehouse from here. The added object goes in just before object 90 and ends with a comma,
    // which keeps the JSON list valid. Without that anchor the scene stays as it is.
    if (scene.find("\"WareInventory\"") == std::string::npos && scene.find("repair_bench") == std::string::npos) {
        const std::string anchor = "{ \"id\": 90,";
        const auto at = scene.find(anchor);
        if (at != std::string::npos)
            scene.insert(at, R"({ "id": 95, "name": "Test Warehouse", "components": [ { "type": "WareInventory" } ] },
    )");
    }
    return scene;
}

// Opens the repair scene over a small garage scene with a wallet of 1000 coins, then lets each
// test press the real buttons. Open must run first: it fills order, carUI and strip, which the
// other helpers and the tests use.
class RepairWindowsScene : public testing::CarsTest {
protected:
    RepairWindowsScene() {
        // The scene text is registered under its content path before anything loads it, so the
        // load in Open finds this text.
        hw.AddFile("scenes/repair.json", ShippedRepairScene());
        hw.AddScene("Garage", R"({"objects":[{"id":1,"name":"Station","components":[{"type":"TuningManager"}]}]})");
        W().LoadScene("Garage");
        W().RunFrames(1);
        // Both prefs are written before the Coins component is created, so the wallet finds the
        // balance of 1000 that the price checks count from.
        W().Prefs().SetInt(Coins::kFirstLaunchKey, 1);
        W().Prefs().SetInt("coins", 1000);
        W().CreateObject("Wallet")->AddComponent<Coins>();
        controller = AdaptiveSceneController::GetOrCreate();
    }

    // The ASSERT checks return from this helper only, not from the calling test; after a failed
    // one carUI and strip may still be null.
    void Open(const std::string& shopName = "ShopCar_bmw") {
        order = std::make_shared<Order>(1, "bmw", shopName, std::vector<Detail>{}, CarTypeEnum::BMW);
        ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{"bmw", false, order, nullptr}, false));
        // Loading is spread over frames, so the scene and its components are looked up only after
        // these have run.
        W().RunFrames(3);
        ASSERT_TRUE(W().GetSceneByName("Repair").IsLoaded());
        carUI = W().FindObjectOfType<UICarRepair>();
        ASSERT_NE(carUI, nullptr);
        strip = W().FindObjectOfType<ViewInventory>(true);
        ASSERT_NE(strip, nullptr);
    }

    /// The shown shop: the switcher's copy (its template stays hidden beside it).
    UIShop* Shop() { return W().FindObjectOfType<UIShop>(); }

    // Looks through the three category lists and returns the first cell that sells the part. Null
    // means that the shop isn't shown or doesn't list the part, so the shop has to be opened
    // first.
    ShopCell* CellFor(const std::string& key) {
        UIShop* shop = Shop();
        if (!shop) return nullptr;
        for (engine::Transform* list : {shop->bodyParent.Get(), shop->transmissionParent.Get(), shop->engineParent.Get()})
            for (engine::GameObject* go : UIShop::CellsOf(list))
                if (auto* cell = go->GetComponent<ShopCell>(); cell && cell->DetailKey() == key) return cell;
        return nullptr;
    }

    int PartsInStrip() {
        int n = 0;
        // Sums the parts and not the cells: a cell without a key adds 0, and one holding 2 of a
        // part adds 2.
        for (const SlotData& slot : strip->GetCurrentSlots()) n += slot.key.empty() ? 0 : slot.count;
        return n;
    }

    /// Fills the strip's free cells with parts taken off (copies of the car's own records).
    void FillStrip() {
        // Stops at the strip's capacity. A car with too few parts would leave free cells, which is
        // why the test checks the count after the call.
        for (const auto& part : LoadCarOrder::Details()) {
            if (PartsInStrip() >= strip->inventory.CountCell()) break;
            if (!part.Get()) continue;
            // Selecting comes first, because AddResourceNotif takes no part itself and puts the
            // selected one into the strip.
            LoadCarOrder::SetSelectDetail(part->GetDetailData());
            strip->AddResourceNotif();
        }
    }

    AdaptiveSceneController* controller = nullptr;
    std::shared_ptr<Order> order;
    UICarRepair* carUI = nullptr;
    ViewInventory* strip = nullptr;
};

// Follows one visit from start to end: a broken hood is counted, a door is bought, the shop is
// closed and the scene reports its result.
TEST_F(RepairWindowsScene, ABrokenPartShowsItsSignTheShopSellsTheCarsPartsAndExitReportsNotDone) {
    Open();
    DetailView* hood = LoadCarOrder::FindOnName("hood").Get();
    ASSERT_NE(hood, nullptr);
    // The car's own record is changed in place; the raise that follows is what brings the window's
    // signs and counter up to date.
    hood->GetDetailData().BreakType = EBreak::Repair;
    LoadCarOrder::CheckDetail().Raise();
    EXPECT_TRUE(carUI->breaks->ActiveSelf());
    EXPECT_FALSE(carUI->done->ActiveSelf());
    EXPECT_EQ(carUI->counterBreakDetail->GetText(), "Broken parts: 1");

    carUI->ShopOpen->Press();
    ShopCell* engineBlock = CellFor("engine_block");
    ASSERT_NE(engineBlock, nullptr) << "the order's shop is listed";
    EXPECT_EQ(engineBlock->GetTransform().Parent(), Shop()->engineParent.Get());
    ShopCell* doorCell = CellFor("door_fl");
    ASSERT_NE(doorCell, nullptr);
    doorCell->Pay->Press();
    // The door costs 240 in the catalogue: 1000 - 240 = 760.
    EXPECT_EQ(W().Prefs().GetInt("coins"), 760);
    EXPECT_EQ(PartsInStrip(), 1) << "the bought door lies in the strip";

    std::vector<AdaptiveSceneController::SceneResult> results;
    // Declared after results, so the subscription is destroyed before the vector its callback
    // writes to.
    auto sub = controller->OnSceneClosed.Subscribe([&](AdaptiveSceneController::SceneResult r) { results.push_back(r); });
    Shop()->Close->Press();
    carUI->ExitRepair->Press();
    // The result is reported during the press itself; the unloading needs the frames run further
    // down.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::optional<bool>(false)) << "a broken hood is not done";
    W().RunFrames(2);
    EXPECT_FALSE(W().GetSceneByName("Repair").IsLoaded());
}

TEST_F(RepairWindowsScene, AFullStripRefusesAPurchaseAndKeepsTheMoney) {
    Open();
    FillStrip();
    ASSERT_EQ(PartsInStrip(), strip->inventory.CountCell());
    carUI->ShopOpen->Press();
    ShopCell* hoodCell = CellFor("hood");
    ASSERT_NE(hoodCell, nullptr);
    // Capturing starts right before the press, so the warning found below comes from the purchase
    // and not from opening the scene.
    engine::LogCapture log;
    hoodCell->Pay->Press();
    EXPECT_EQ(W().Prefs().GetInt("coins"), 1000);
    EXPECT_EQ(PartsInStrip(), strip->inventory.CountCell());
    // The toast's text is checked where no toast spawner is around (the presenter's own tests).
    EXPECT_TRUE(log.ContainsWarning("the strip is full"));
}

// The car's own parts stay intact, so the order counts as done although a broken part lies in the
// strip. Closing then moves both leftovers into the warehouse.
TEST_F(RepairWindowsScene, ADoneCloseStoresTheLeftoversWithTheirBreakdownAndTheOrdersCar) {
    Open();
    // A spare part bought intact and one taken off broken and replaced: both are left over.
    LoadCarOrder::SetSelectDetail(DetailData("door_fl", "", TuningDetailType::None, "", "", EBreak::None));
    strip->AddResourceNotif();
    LoadCarOrder::SetSelectDetail(DetailData("mirror_l", "", TuningDetailType::None, "", "", EBreak::Replacement));
    strip->AddResourceNotif();
    ASSERT_EQ(PartsInStrip(), 2);
    ASSERT_TRUE(LoadCarOrder::IsDone());
    carUI->ExitRepair->Press();
    const std::string stored = W().Prefs().GetString("warehouse_slots");
    // A stored entry reads car, part, breakdown. The parts were made without naming a car, so
    // "bmw" must come from the order.
    EXPECT_NE(stored.find("bmw;door_fl;None"), std::string::npos) << stored;
    EXPECT_NE(stored.find("bmw;mirror_l;Replacement"), std::string::npos) << "a broken leftover stays broken: " << stored;
    EXPECT_EQ(PartsInStrip(), 0) << "the strip is emptied";
}

// Neither shop name brings any cells. Each round has to unload the scene fully, since the next one
// opens it again.
TEST_F(RepairWindowsScene, AnOrderWithoutAShopStillLetsThePlayerLeave) {
    for (const std::string shopName : {"", "ShopCar_none"}) {
        Open(shopName);
        carUI->ShopOpen->Press();
        ASSERT_NE(Shop(), nullptr);
        EXPECT_TRUE(UIShop::CellsOf(Shop()->bodyParent.Get()).empty()) << shopName;
        Shop()->Close->Press();
        carUI->ExitRepair->Press();
        W().RunFrames(2);
        EXPECT_FALSE(W().GetSceneByName("Repair").IsLoaded()) << shopName;
    }
}

// The player may buy with the tutorial's panel still up (its OK never pressed):
// the purchase ends the tutorial, and neither its panel nor its dimmed cells stay.
TEST_F(RepairWindowsScene, APurchaseEndsTheShopTutorialItsPanelGoesAndEveryCellWorksAgain) {
    // Stored before the scene opens, so the view starts with the tutorial not done; the purchase
    // must turn this 0 into 1.
    W().Prefs().SetInt(RepairView::kShopTutorialKey, 0);
    Open();
    RepairView* view = RepairView::Instance().Get();
    ASSERT_NE(view, nullptr);
    engine::GameObject* panel = view->ShopTutorialPanel.Get();
    ASSERT_NE(panel, nullptr);
    carUI->ShopOpen->Press();
    ASSERT_NE(Shop(), nullptr);
    view->StartShopTutorial();
    // Slot 1 leaves cells[0] dimmed and cells[1] usable, hence the need for at least two cells.
    // The shop is opened before this, so that its cells exist when the tutorial dims them.
    view->StartShopTutorialBTN(1);
    const std::vector<engine::GameObject*> cells = UIShop::CellsOf(Shop()->bodyParent.Get());
    ASSERT_GE(cells.size(), 2u);
    ASSERT_TRUE(panel->ActiveSelf());
    ASSERT_FALSE(cells[0]->GetComponent<ShopCell>()->Pay->Interactable()) << "the tutorial points at one cell of the shown shop";

    // The press reaches the view through ShopCell::Click, which ends the tutorial after the pay
    // action.
    cells[1]->GetComponent<ShopCell>()->Pay->Press();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(W().Prefs().GetInt(RepairView::kShopTutorialKey), 1);
    for (engine::GameObject* cell : cells) EXPECT_TRUE(cell->GetComponent<ShopCell>()->Pay->Interactable());
}

}  // namespace
}  // namespace game
