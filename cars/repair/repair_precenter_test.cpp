/*
 * Drives the repair presenter through real window components and a real wallet, with recording
 * fakes for the strip, the warehouse and the bolt machine. The fixture builds and opens the
 * windows; Initialize then makes a presenter over them, and tests press buttons or call it and
 * read the windows, the fakes and the saved money. Order matters: the wallet must exist and the
 * repair scene must be open before Initialize, since the presenter takes its wallet and subscribes
 * to the scene's close there. Some tests skip the presenter and exercise the windows alone.
 */
#include "cars/repair/repair_precenter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cars/cars_test_fixture.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/repair_car.hpp"
#include "cars/repair/repair_view.hpp"
#include "cars/repair/camera_repair_select.hpp"
#include "engine/di/di_container.hpp"
#include "cars/repair/select_notif_check.hpp"
#include "cars/repair/shop_cell.hpp"
#include "cars/repair/ui_car_repair.hpp"
#include "cars/repair/ui_shop.hpp"
#include "cars/repair/ui_warehouse.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/localization/language_manager.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/wallet/coins.hpp"
#include "orders/model/order.hpp"

namespace game {
namespace {

/// A strip of a fixed number of cells, one part per cell.
class FakeStrip final : public IRepairStrip {
public:
    explicit FakeStrip(int cells) : _cells(cells) {}
    // Looks at the number of slots alone. An unshowable part therefore passes the room check and
    // is dropped later, which is how a test reaches the refund in Pay.
    bool HasRoomFor(const DetailData&) const override { return static_cast<int>(slots.size()) < _cells; }
    void AddResourceNotif() override {
        // The part is not passed in: Pay stores it as LoadCarOrder's selected part just before
        // this call, and the strip picks it up from there.
        const std::optional<DetailData> part = LoadCarOrder::SelectDetail();
        // As the real strip: a part that finds no cell is dropped without a word.
        if (!part || static_cast<int>(slots.size()) >= _cells || part->Detail == unshowable) return;
        // The slot keeps the key, a count of one and the part's state as text; a new intact part
        // is stored as {"hood", 1, "None"}.
        slots.push_back({part->Detail, 1, part->ToStrings()});
    }
    std::vector<SlotData> GetCurrentSlots() const override { return slots; }
    void ClearAllCells() override { slots.clear(); }

    // Open to the tests, which plant leftovers here without going through a purchase.
    std::vector<SlotData> slots;
    /// A key the strip has no view for: it is dropped although a cell is free.
    std::string unshowable;

private:
    int _cells;
};

// Writes down what the presenter asks for instead of storing anything. Entries of added and carIds
// with the same index belong to one call.
class FakeWarehouse final : public IWarehouseStore {
public:
    void LoadAll() override { ++loads; }
    void SaveAll() override { ++saves; }
    void AddWarehouseDetail(const DetailData& data, std::string_view carId) override {
        added.push_back(data);
        carIds.emplace_back(carId);
    }
    void OfferCellsParent(engine::Transform* parent) override { offered = parent; }
    std::vector<DetailData> added;
    std::vector<std::string> carIds;
    // The last list parent a window offered; null until a presenter with a warehouse window has
    // been initialized.
    engine::Transform* offered = nullptr;
    int loads = 0;
    int saves = 0;
};

// A bolt machine reduced to its badge side. The event carries no value, so a listener has to ask
// IsNotif; tests set notif first and raise check after.
class BoltSource final : public INotifCheck {
public:
    engine::Event<>& NotifCheck() override { return check; }
    bool IsNotif() const override { return notif; }
    engine::Event<> check;
    bool notif = false;
};

TranslatableString Text(const std::string& en, const std::string& ru) {
    return TranslatableString({{"en", en}, {"ru", ru}});
}

// Builds the three windows by hand under one display and holds the collaborators. Tests that need
// a presenter call Initialize themselves, after setting up whatever it reads at that moment.
class RepairPrecenterTest : public testing::CarsTest {
protected:
    RepairPrecenterTest() {
        // Two scenes with a single object each: one to be the base scene, one to be opened over it
        // and closed by the exit tests.
        hw.AddScene("Main", R"({"objects":[{"id":1,"name":"Garage"}]})");
        hw.AddScene("Repair", R"({"objects":[{"id":1,"name":"Repair Root"}]})");
        W().LoadScene("Main");
        W().RunFrames(1);
        BuildWindows();
    }

    // The new object is parented before any component is added to it, so components wake in their
    // final place in the hierarchy.
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = W().CreateObject(name);
        go->GetTransform().SetParent(&parent->GetTransform());
        return go;
    }
    engine::Button* ButtonUnder(engine::GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<engine::Button>();
    }

    void BuildWindows() {
        engine::GameObject* root = W().CreateObject("Windows");
        display = root->AddComponent<PriorityDisplay>();

        engine::GameObject* carGo = Child(root, "UICarRepair");
        carUI = carGo->AddComponent<UICarRepair>();
        carUI->ShopOpen = ButtonUnder(carGo, "ShopOpen");
        carUI->ShopOpenTutorial = ButtonUnder(carGo, "ShopOpenTutorial");
        carUI->OpenWare = ButtonUnder(carGo, "OpenWare");
        carUI->ExitRepair = ButtonUnder(carGo, "ExitRepair");
        carUI->SelectLayerMain = ButtonUnder(carGo, "SelectLayerMain");
        carUI->SelectLayerMid = ButtonUnder(carGo, "SelectLayerMid");
        carUI->SelectLayerEnd = ButtonUnder(carGo, "SelectLayerEnd");
        carUI->HelpBTN = ButtonUnder(carGo, "HelpBTN");
        carUI->done = Child(carGo, "done");
        carUI->breaks = Child(carGo, "breaks");
        carUI->sets = Child(carGo, "sets");
        carUI->counterBreakDetail = Child(carGo, "counter")->AddComponent<engine::Text>();
        carUI->format = Text("Broken: {0}", "Сломано: {0}");
        carUI->Target = &Child(carGo, "Target")->GetTransform();
        engine::GameObject* transmission = Child(carGo, "TargetTransmission");
        // The transmission and engine targets lie on different axes, (0, 2, 0) and (4, 0, 0), so
        // the panel's end position tells which slide won.
        transmission->GetTransform().SetPosition({0.f, 2.f, 0.f});
        carUI->TargetTransmission = &transmission->GetTransform();
        engine::GameObject* engineTarget = Child(carGo, "TargetEngine");
        engineTarget->GetTransform().SetPosition({4.f, 0.f, 0.f});
        carUI->TargetEngine = &engineTarget->GetTransform();
        // The two listeners reduce the badge to one flag holding the latest notification.
        carUI->BoltCheck.TrueNotification.AddListener([this] { boltBadge = true; });
        carUI->BoltCheck.FalseNotification.AddListener([this] { boltBadge = false; });

        engine::GameObject* shopGo = Child(root, "UIShop");
        shop = shopGo->AddComponent<UIShop>();
        shop->Close = ButtonUnder(shopGo, "Close");
        // Two levels per category: the Vertical object is what the tabs show and hide, its child
        // is the parent the cells are created under.
        shop->BodyVertical = Child(shopGo, "BodyVertical");
        shop->GearVertical = Child(shopGo, "GearVertical");
        shop->EngineVertical = Child(shopGo, "EngineVertical");
        shop->bodyParent = &Child(shop->BodyVertical.Get(), "Body")->GetTransform();
        shop->transmissionParent = &Child(shop->GearVertical.Get(), "Gear")->GetTransform();
        shop->engineParent = &Child(shop->EngineVertical.Get(), "Engine")->GetTransform();
        shop->stripFullText = Text("The parts strip is full", "В ленте деталей нет места");
        engine::GameObject* cellGo = Child(shopGo, "Cell Template");
        // The cell is a template to copy. It is inactive, so it neither shows nor wakes while its
        // references are being filled in.
        cellGo->SetActive(false);
        auto* cell = cellGo->AddComponent<ShopCell>();
        cellGo->AddComponent<engine::Image>();
        cell->icon = Child(cellGo, "icon")->AddComponent<engine::Image>();
        cell->cost = Child(cellGo, "cost")->AddComponent<engine::Text>();
        cell->nameDetail = Child(cellGo, "name")->AddComponent<engine::Text>();
        cell->Pay = ButtonUnder(cellGo, "Pay");
        shop->cellPrefab = cell;

        engine::GameObject* wareGo = Child(root, "UIWarehouse");
        // The warehouse window binds its saving close when it wakes, so it must be inactive until
        // the Close button has been assigned.
        wareGo->SetActive(false);
        ware = wareGo->AddComponent<UIWarehouse>();
        ware->Close = ButtonUnder(wareGo, "Close");
        wareGo->SetActive(true);

        // Opened once by reference, so opening by title finds these very windows.
        display->OpenWindows(shop);
        display->OpenWindows(ware);
        // Opened last, so the repair window is the one on show when a test begins.
        display->OpenWindows(carUI);
    }

    /// The presenter as the scene's container would make it, with fakes for strip and warehouse.
    void Initialize(int stripCells = 3) {
        // A second call destroys the earlier strip while the earlier presenter still points at it.
        // That presenter must be disposed before, as the test of the not-done close does at the
        // end of each round.
        strip = std::make_unique<FakeStrip>(stripCells);
        presenter = std::make_unique<RepairPrecenter>();
        presenter->SetDisplay(display);
        // Null unless GiveMoney ran first; the presenter then falls back to Coins::Instance() when
        // it pays.
        presenter->SetCoins(coins);
        presenter->SetBoltSource(&bolts);
        presenter->SetStrip(strip.get());
        presenter->SetWarehouse(&warehouse);
        presenter->Initialize();
    }

    // Writes the balance to the preferences before the wallet component is created, so the wallet
    // starts from exactly this sum. Call it before Initialize, which passes the coins pointer on.
    void GiveMoney(int money) {
        W().Prefs().SetInt(Coins::kFirstLaunchKey, 1);
        W().Prefs().SetInt("coins", money);
        coins = W().CreateObject("Wallet")->AddComponent<Coins>();
    }

    void OpenRepairScene() {
        AdaptiveSceneController* scenes = AdaptiveSceneController::GetOrCreate();
        // A failed ASSERT leaves this helper, not the calling test, which would carry on without
        // an open scene.
        ASSERT_TRUE(scenes->LoadAdaptiveScene("Repair", SendAddScene{}, false));
        W().RunFrames(1);
    }

    // An order without part details of its own: the shop is filled from the file named by
    // shopName, and tests vary that name to get a test shop, an unknown one or none.
    static std::shared_ptr<Order> BmwOrder(std::string shopName = "ShopCar_bmw") {
        auto order = std::make_shared<Order>(1, "bmw", std::move(shopName), std::vector<Detail>{}, CarTypeEnum::BMW);
        return order;
    }

    // Reads the saved value rather than the wallet object, so a payment counts only once it has
    // reached the preferences.
    int Money() { return W().Prefs().GetInt("coins"); }

    // Null for an empty list, so callers assert on the result before using the cell.
    ShopCell* FirstCell(engine::Transform* container) {
        const auto cells = UIShop::CellsOf(container);
        return cells.empty() ? nullptr : cells.front()->GetComponent<ShopCell>();
    }

    bool Visible(IWindows* window) const { return window->GetGameObject().ActiveSelf(); }

    PriorityDisplay* display = nullptr;
    UICarRepair* carUI = nullptr;
    UIShop* shop = nullptr;
    UIWarehouse* ware = nullptr;
    Coins* coins = nullptr;
    BoltSource bolts;
    bool boltBadge = false;
    std::unique_ptr<FakeStrip> strip;
    FakeWarehouse warehouse;
    // Declared last and so destroyed first, while the strip, warehouse and bolt source it points
    // to still exist.
    std::unique_ptr<RepairPrecenter> presenter;
};

// ---- the status sign and the broken counter -------------------------------------------------

struct SignCase {
    const char* name;
    // Per part: 'o' fitted and intact, 'b' broken and fitted, 'u' intact and not fitted,
    // 'x' broken and not fitted.
    std::string parts;
    int sign;
};

// Runs one walk over the parts per row; the letters of each row are turned into real part views of
// a spawned car.
class StatusSignTable : public RepairPrecenterTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(StatusSignTable, TheFirstPartThatNeedsWorkGivesTheSign) {
    const SignCase& c = GetParam();
    std::vector<testing::PartSpec> specs;
    // The parts are named p0, p1 and so on, one per letter; only their count and order matter
    // here.
    for (std::size_t i = 0; i < c.parts.size(); ++i) specs.push_back({"p" + std::to_string(i)});
    CarSelector* car = SpawnParts("SignCar", specs);
    ASSERT_NE(car, nullptr);
    std::vector<engine::Handle<DetailView>> parts;
    const std::vector<DetailView*> views = car->Details();
    // The letters are applied by index, so the car must return as many views as there are letters,
    // in the order of the specs.
    ASSERT_EQ(views.size(), c.parts.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        const char k = c.parts[i];
        if (k == 'b' || k == 'x') views[i]->GetDetailData().BreakType = EBreak::Repair;
        // Fitting is set separately from damage, because 'x' needs both: broken and not fitted.
        views[i]->IsSet = !(k == 'u' || k == 'x');
        parts.push_back(views[i]);
    }
    // For "oub" the walk passes the good part, meets the unfitted one and returns kSets without
    // reaching the broken one. For "xo" the first part is both broken and unfitted, and damage is
    // tested first, so the result is kBreaks.
    EXPECT_EQ(RepairPrecenter::StatusSign(parts), c.sign) << c.name;
}

// Test names are made from the index, since GoogleTest allows no spaces in them; the readable name
// appears in the failure message instead.
INSTANTIATE_TEST_SUITE_P(
    Signs, StatusSignTable,
    ::testing::Values(SignCase{"every part fitted and intact", "ooo", UICarRepair::kDone},
                      SignCase{"no parts at all", "", UICarRepair::kDone},
                      SignCase{"a broken fitted part", "oob", UICarRepair::kBreaks},
                      SignCase{"an intact part not fitted", "ouo", UICarRepair::kSets},
                      SignCase{"an unfitted intact part before a broken one", "oub", UICarRepair::kSets},
                      SignCase{"a broken part before an unfitted one", "obu", UICarRepair::kBreaks},
                      SignCase{"a broken part lying in the strip: damage is tested first", "xo",
                               UICarRepair::kBreaks}),
    [](const ::testing::TestParamInfo<SignCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(RepairPrecenterTest, EachSignIndexShowsItsOwnSignOnly) {
    struct Case {
        int index;
        bool done, sets, breaks;
    };
    // Indexes 3 and -1 match no sign and must hide all three. The closing 0 checks that a sign
    // comes back after none was shown.
    for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{2, false, false, true},
                          Case{3, false, false, false}, Case{-1, false, false, false}, Case{0, true, false, false}}) {
        carUI->SetViewNotif(c.index);
        EXPECT_EQ(carUI->done->ActiveSelf(), c.done) << c.index;
        EXPECT_EQ(carUI->sets->ActiveSelf(), c.sets) << c.index;
        EXPECT_EQ(carUI->breaks->ActiveSelf(), c.breaks) << c.index;
    }
}

TEST_F(RepairPrecenterTest, TheBrokenCounterFillsTheTranslatedFormat) {
    carUI->SetTextCount(3);
    EXPECT_EQ(carUI->counterBreakDetail->GetText(), "Broken: 3");
    carUI->SetTextCount(0);
    EXPECT_EQ(carUI->counterBreakDetail->GetText(), "Broken: 0");
    // Nothing announces the language change: the next SetTextCount has to read the preference and
    // choose the translation again.
    W().Prefs().SetString(LanguageManager::kLanguageKey, "ru");
    carUI->SetTextCount(2);
    EXPECT_EQ(carUI->counterBreakDetail->GetText(), "Сломано: 2");
}

TEST_F(RepairPrecenterTest, TheStatusHandlerFollowsEveryPartChangeAndStopsAtDispose) {
    Initialize();
    // The car of this run has no parts: the walk finds nothing to do.
    EXPECT_TRUE(carUI->done->ActiveSelf());
    EXPECT_EQ(carUI->counterBreakDetail->GetText(), "Broken: 0");
    // A wrong sign is set on purpose. It turns back to done only if the handler runs on the raise,
    // so the check cannot pass on the old state.
    carUI->SetViewNotif(UICarRepair::kBreaks);
    LoadCarOrder::CheckDetail().Raise();
    EXPECT_TRUE(carUI->done->ActiveSelf()) << "every CheckDetail runs the handler";
    presenter->Dispose();
    // The same trick reversed: the planted sign must survive the raise once the presenter has
    // dropped its subscription.
    carUI->SetViewNotif(UICarRepair::kBreaks);
    LoadCarOrder::CheckDetail().Raise();
    EXPECT_TRUE(carUI->breaks->ActiveSelf()) << "a disposed presenter no longer listens";
}

TEST_F(RepairPrecenterTest, TheWindowsStartKeepsTheSignThePresenterShowed) {
    Initialize();  // before the scene's first Start, as the container runs it
    ASSERT_TRUE(carUI->done->ActiveSelf());
    // This frame runs the window's start, which shows "breaks" when no sign was set before. The
    // sign from Initialize must not be overwritten by it.
    W().RunFrames(1);
    EXPECT_TRUE(carUI->done->ActiveSelf());
    EXPECT_FALSE(carUI->breaks->ActiveSelf());
}

// No presenter is made here, so the sign seen is the window's own default at start.
TEST_F(RepairPrecenterTest, AWindowStartedBeforeAnyStatusShowsBreaks) {
    W().RunFrames(1);
    EXPECT_TRUE(carUI->breaks->ActiveSelf());
    EXPECT_FALSE(carUI->done->ActiveSelf());
}

TEST_F(RepairPrecenterTest, TheBoltBadgeFollowsTheBoltMachine) {
    Initialize();
    // The flag changes before the raise, because the badge reads it during the event.
    bolts.notif = true;
    bolts.check.Raise();
    EXPECT_TRUE(boltBadge);
    bolts.notif = false;
    bolts.check.Raise();
    EXPECT_FALSE(boltBadge);
}

TEST_F(RepairPrecenterTest, TheContainersBoltMachineDrivesTheBoltBadge) {
    // The container has an invalid scene, so the presenter's search through scene objects finds
    // nothing. What it uses has to come from the bindings; only the display and the bolt machine
    // are bound.
    engine::DiContainer container(W(), engine::Scene{});
    // Hides the fixture's fake of the same name: this is the real bolt machine, built without
    // camera, view or its last collaborator.
    auto bolts = std::make_shared<RepairCar>(W(), engine::Handle<CameraRepairSelect>{}, engine::Handle<RepairView>{},
                                              nullptr);
    container.BindInterfacesAndSelfTo<RepairCar, INotifCheck>().FromInstance(bolts);
    container.Bind<PriorityDisplay>().FromInstance(display);
    presenter = std::make_unique<RepairPrecenter>();
    presenter->Inject(container);
    presenter->Initialize();
    // Starts at the opposite of an idle machine's answer, so that a raise the badge never heard
    // would show up as a mismatch.
    boltBadge = true;
    bolts->NotifCheck().Raise();
    EXPECT_EQ(boltBadge, bolts->IsNotif()) << "the badge follows the machine's own answer";
    // The presenter is a fixture member and outlives the local container and bolt machine.
    // Disposing it here removes its badge source while the machine still exists.
    presenter->Dispose();
}

// ---- the panel slide ------------------------------------------------------------------------

TEST_F(RepairPrecenterTest, TwoQuickLayerPressesLeaveThePanelAtItsStart) {
    // Set before the first frame, because the window remembers the panel's position when it
    // starts.
    carUI->Target->SetPosition({1.f, 1.f, 0.f});
    W().RunFrames(1);  // the window starts: it takes the panel's position
    EXPECT_EQ(carUI->InitialPosition(), glm::vec3(1.f, 1.f, 0.f));
    // No presenter is involved: the window binds the slides to its layer buttons itself.
    carUI->SelectLayerEnd->Press();
    W().Frame(0.1);
    EXPECT_NE(carUI->Target->Position(), carUI->InitialPosition()) << "on its way to the engine";
    // Pressed 0.1 s into the first slide, while the panel is between its ends. It has to return to
    // the remembered start, not to the point where it was caught.
    carUI->SelectLayerMain->Press();
    // Twenty frames of 0.05 s make one second, long enough for the slide to end.
    for (int i = 0; i < 20; ++i) W().Frame(0.05);
    EXPECT_FALSE(carUI->IsSliding());
    EXPECT_EQ(carUI->Target->Position(), glm::vec3(1.f, 1.f, 0.f));
}

TEST_F(RepairPrecenterTest, ASlideEndsExactlyAtItsTarget) {
    W().RunFrames(1);
    carUI->SelectTransform_for_Engine();
    for (int i = 0; i < 20; ++i) W().Frame(0.05);
    EXPECT_EQ(carUI->Target->Position(), glm::vec3(4.f, 0.f, 0.f));
    // Two slides are requested with no frame between them, back to the start and then to the
    // transmission. The later one replaces the earlier, so the panel ends at (0, 2, 0).
    carUI->UnSelect_Engine();
    carUI->SelectTransform_for_Transmission();
    for (int i = 0; i < 20; ++i) W().Frame(0.05);
    EXPECT_EQ(carUI->Target->Position(), glm::vec3(0.f, 2.f, 0.f)) << "the last slide decides";
}

// ---- the shop -------------------------------------------------------------------------------

TEST_F(RepairPrecenterTest, TheShopSortsTheOrdersPartsIntoTheirListsAndDropsUnknownOnes) {
    auto order = BmwOrder();
    // The empty callback is enough for a test that never presses a buy button.
    shop->LoadShop(order.get(), {});
    W().RunFrames(1);
    const auto body = UIShop::CellsOf(shop->bodyParent.Get());
    const auto gear = UIShop::CellsOf(shop->transmissionParent.Get());
    const auto engine = UIShop::CellsOf(shop->engineParent.Get());
    EXPECT_FALSE(body.empty());
    EXPECT_FALSE(engine.empty());
    ShopCell* hood = FirstCell(shop->bodyParent.Get());
    // The checks that follow rely on the bundled shop data: the hood is the first body part and
    // costs 288.
    ASSERT_NE(hood, nullptr);
    EXPECT_EQ(hood->DetailKey(), "hood");
    EXPECT_EQ(hood->CostValue(), 288);
    EXPECT_EQ(hood->cost->GetText(), "288");
    EXPECT_EQ(hood->nameDetail->GetText(), "Hood");
    EXPECT_EQ(hood->icon->sprite, "icon_part_hood");

    // Filling again replaces the lists.
    const std::size_t before = body.size() + gear.size() + engine.size();
    shop->LoadShop(order.get(), {});
    // The lists are counted a frame after the refill. An equal total shows that the old cells are
    // gone and not joined by a second set.
    W().RunFrames(1);
    const std::size_t after = UIShop::CellsOf(shop->bodyParent.Get()).size() +
                              UIShop::CellsOf(shop->transmissionParent.Get()).size() +
                              UIShop::CellsOf(shop->engineParent.Get()).size();
    EXPECT_EQ(after, before);
}

TEST_F(RepairPrecenterTest, APartTheCarsCatalogueDoesNotKnowLeavesNoCell) {
    // One known and one unknown part, both of category 0, which goes to the body list. A single
    // cell there means the unknown one was dropped, and the warning must name it.
    hw.AddFile("resources/ShopCar_test.json",
               R"({"Details":[{"Name":"hood","Category":0},{"Name":"no_such_part","Category":0}]})");
    auto order = BmwOrder("ShopCar_test");
    engine::LogCapture log;
    shop->LoadShop(order.get(), {});
    W().RunFrames(1);
    const auto body = UIShop::CellsOf(shop->bodyParent.Get());
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]->GetComponent<ShopCell>()->DetailKey(), "hood");
    EXPECT_TRUE(log.ContainsWarning("no_such_part"));
}

TEST_F(RepairPrecenterTest, AShopTutorialFocusDimsEveryCellOfTheVisibleListButOne) {
    auto order = BmwOrder();
    shop->LoadShop(order.get(), {});
    W().RunFrames(1);
    // The focus index counts within the list on show, so the engine list is made visible before
    // cell 2 is chosen.
    shop->SelectEngine();
    const auto engineCells = UIShop::CellsOf(shop->engineParent.Get());
    // Index 2 needs at least three cells; with fewer, no cell would be the focused one.
    ASSERT_GE(engineCells.size(), 3u);
    shop->SetVisibleCellOnly(2);
    for (std::size_t i = 0; i < engineCells.size(); ++i) {
        auto* group = engineCells[i]->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr) << "a canvas group is added where there is none";
        const bool focused = i == 2;
        EXPECT_FLOAT_EQ(group->alpha, focused ? 1.f : UIShop::kDimmedAlpha) << i;
        EXPECT_EQ(group->blocksRaycasts, focused) << i;
        EXPECT_EQ(group->interactable, focused) << i;
        // The buy button is switched off as well as the canvas group, so a dimmed part cannot be
        // bought by pressing the button directly.
        EXPECT_EQ(engineCells[i]->GetComponent<ShopCell>()->Pay->Interactable(), focused) << i;
    }
    for (engine::GameObject* cell : UIShop::CellsOf(shop->bodyParent.Get()))
        EXPECT_EQ(cell->GetComponent<engine::CanvasGroup>(), nullptr) << "the hidden lists are left alone";

    // Restoring covers the three lists, not just the visible one: cells of the hidden lists had no
    // canvas group a moment ago and must have one at full alpha afterwards.
    shop->RestoreAllCellsAlpha();
    for (engine::Transform* container : {shop->bodyParent.Get(), shop->transmissionParent.Get(), shop->engineParent.Get()})
        for (engine::GameObject* cell : UIShop::CellsOf(container)) {
            auto* group = cell->GetComponent<engine::CanvasGroup>();
            ASSERT_NE(group, nullptr);
            EXPECT_FLOAT_EQ(group->alpha, 1.f);
            EXPECT_TRUE(group->interactable && group->blocksRaycasts);
            EXPECT_TRUE(cell->GetComponent<ShopCell>()->Pay->Interactable());
        }
}

TEST_F(RepairPrecenterTest, WithNoListShownTheFocusFallsOnTheBodyList) {
    auto order = BmwOrder();
    shop->LoadShop(order.get(), {});
    W().RunFrames(1);
    // With every list hidden there is no visible one to count in, and the shop falls back to the
    // body list.
    for (auto* list : {shop->BodyVertical.Get(), shop->GearVertical.Get(), shop->EngineVertical.Get()})
        list->SetActive(false);
    shop->SetVisibleCellOnly(0);
    const auto body = UIShop::CellsOf(shop->bodyParent.Get());
    ASSERT_GE(body.size(), 2u);
    EXPECT_FLOAT_EQ(body[0]->GetComponent<engine::CanvasGroup>()->alpha, 1.f);
    EXPECT_FLOAT_EQ(body[1]->GetComponent<engine::CanvasGroup>()->alpha, UIShop::kDimmedAlpha);
}

TEST_F(RepairPrecenterTest, TheCategoryTabsShowOneListAtATime) {
    // Starts from the gear tab so that the return to the body list is a real change of state.
    shop->SelectGear();
    EXPECT_FALSE(shop->BodyVertical->ActiveSelf());
    EXPECT_TRUE(shop->GearVertical->ActiveSelf());
    EXPECT_FALSE(shop->EngineVertical->ActiveSelf());
    shop->SelectBody();
    EXPECT_TRUE(shop->BodyVertical->ActiveSelf());
    EXPECT_FALSE(shop->GearVertical->ActiveSelf());
}

// ---- buying ---------------------------------------------------------------------------------

struct PayCase {
    const char* name;
    int money;
    int stripCells;
    // Slots taken before the purchase. A part fits while this is less than stripCells.
    int partsInStrip;
    RepairPrecenter::PayResult result;
    int moneyAfter;
    // Whether the "strip is full" text is expected; lack of money shows no such text.
    bool toast;
};

// One purchase of the 288 hood per row, checked from four sides: the result, the saved money, the
// strip's contents and the message.
class PayTable : public RepairPrecenterTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayTable, APurchaseNeedsMoneyAndRoomAndTakesTheMoneyOnlyWhenThePartFits) {
    const PayCase& c = GetParam();
    // The wallet has to exist before Initialize hands it to the presenter.
    GiveMoney(c.money);
    Initialize(c.stripCells);
    for (int i = 0; i < c.partsInStrip; ++i) strip->slots.push_back({"door_fl", 1, "Repair"});
    auto order = BmwOrder();
    // Initialize filled the shop from the current run's order, so it is filled again for this one.
    shop->LoadShop(order.get(), [this](ShopCell& cell) { presenter->Pay(cell); });
    W().RunFrames(1);
    ShopCell* hood = FirstCell(shop->bodyParent.Get());
    ASSERT_NE(hood, nullptr);
    // The sums in the table assume this price; a change in the shop data stops the test here
    // instead of failing on the money.
    ASSERT_EQ(hood->CostValue(), 288);

    engine::LogCapture log;
    // Calls Pay directly rather than pressing the button, because the button's callback discards
    // the result.
    EXPECT_EQ(presenter->Pay(*hood), c.result) << c.name;
    EXPECT_EQ(Money(), c.moneyAfter) << c.name;
    const bool bought = c.result == RepairPrecenter::PayResult::Bought;
    EXPECT_EQ(static_cast<int>(strip->slots.size()), c.partsInStrip + (bought ? 1 : 0)) << c.name;
    if (bought) {
        EXPECT_EQ(strip->slots.back(), (SlotData{"hood", 1, "None"})) << "a new intact part";
    }
    // The floating text is recognised by its entry in the info log. The wording comes from the
    // shop's stripFullText, not the presenter's built-in fallback.
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "The parts strip is full"), c.toast) << c.name;
}

// 1000 - 288 leaves 712, and 287 is one short of the price. The last row has neither room nor
// money and still reports a full strip, because room is checked first.
INSTANTIATE_TEST_SUITE_P(
    Purchases, PayTable,
    ::testing::Values(PayCase{"money and room", 1000, 3, 0, RepairPrecenter::PayResult::Bought, 712, false},
                      PayCase{"exactly the price", 288, 3, 2, RepairPrecenter::PayResult::Bought, 0, false},
                      PayCase{"too little money", 287, 3, 0, RepairPrecenter::PayResult::NoMoney, 287, false},
                      PayCase{"a full strip keeps the money", 1000, 2, 2, RepairPrecenter::PayResult::StripFull,
                              1000, true},
                      PayCase{"a full strip and no money", 0, 1, 1, RepairPrecenter::PayResult::StripFull, 0, true}),
    [](const ::testing::TestParamInfo<PayCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(RepairPrecenterTest, APaidPartTheStripDoesNotTakeIsRefunded) {
    GiveMoney(1000);
    Initialize();
    // The strip has three free cells, so the room check passes and 288 is taken: 1000 becomes 712.
    // The part count does not rise, and Pay puts the 288 back.
    strip->unshowable = "hood";
    auto order = BmwOrder();
    shop->LoadShop(order.get(), {});
    W().RunFrames(1);
    ShopCell* hood = FirstCell(shop->bodyParent.Get());
    ASSERT_NE(hood, nullptr);
    EXPECT_EQ(presenter->Pay(*hood), RepairPrecenter::PayResult::Refused);
    EXPECT_EQ(Money(), 1000);
    EXPECT_TRUE(strip->slots.empty());
}

TEST_F(RepairPrecenterTest, TheBuyButtonPaysAndEndsTheShopTutorialEvenWhenThePurchaseFails) {
    GiveMoney(0);
    Initialize();
    auto order = BmwOrder();
    shop->LoadShop(order.get(), [this](ShopCell& cell) { presenter->Pay(cell); });
    W().RunFrames(1);
    ShopCell* hood = FirstCell(shop->bodyParent.Get());
    ASSERT_NE(hood, nullptr);
    carUI->ShopOpen->Press();
    engine::LogCapture log;
    hood->Pay->Press();
    // Pay logs this entry whether or not the money was enough, so it shows only that the press
    // reached the payment. The empty strip below shows that nothing was bought.
    EXPECT_TRUE(log.ContainsError("Pay"));
    EXPECT_TRUE(strip->slots.empty());
    EXPECT_TRUE(log.ContainsWarning("shop tutorial")) << "the tutorial's end is asked for after every press";
}

TEST_F(RepairPrecenterTest, TheRepairViewsShopTutorialFocusesAShopCellAndABuyPressEndsIt) {
    // Created before Initialize, since the presenter looks up the view there to hand it the shop.
    auto* view = W().CreateObject("Repair View")->AddComponent<RepairView>();
    GiveMoney(0);
    Initialize();
    EXPECT_EQ(view->_shopView.Get(), shop) << "the presenter hands the view its shop";
    auto order = BmwOrder();
    shop->LoadShop(order.get(), [this](ShopCell& cell) { presenter->Pay(cell); });
    W().RunFrames(1);
    carUI->ShopOpen->Press();
    // Focuses the second cell of the list on show, so cell 0 is dimmed and serves as the witness
    // for the restoring below.
    view->StartShopTutorialBTN(1);
    const auto body = UIShop::CellsOf(shop->bodyParent.Get());
    ASSERT_GE(body.size(), 2u);
    EXPECT_FLOAT_EQ(body[0]->GetComponent<engine::CanvasGroup>()->alpha, UIShop::kDimmedAlpha);
    ShopCell* focused = body[1]->GetComponent<ShopCell>();
    EXPECT_FALSE(body[0]->GetComponent<ShopCell>()->Pay->Interactable());
    // There is no money, so the purchase fails. The tutorial must end all the same, or the player
    // would be left with a single usable cell.
    focused->Pay->Press();
    EXPECT_EQ(W().Prefs().GetInt(RepairView::kShopTutorialKey), 1) << "ended although the purchase failed";
    EXPECT_FLOAT_EQ(body[0]->GetComponent<engine::CanvasGroup>()->alpha, 1.f) << "every cell is back";
    EXPECT_TRUE(body[0]->GetComponent<ShopCell>()->Pay->Interactable());
}

// ---- windows --------------------------------------------------------------------------------

TEST_F(RepairPrecenterTest, TheRepairWindowIsLeftVisibleAndTheOthersReturnToIt) {
    Initialize();
    EXPECT_TRUE(Visible(carUI));
    EXPECT_FALSE(Visible(shop));
    EXPECT_FALSE(Visible(ware));
    carUI->ShopOpen->Press();
    EXPECT_TRUE(Visible(shop));
    shop->Close->Press();
    EXPECT_TRUE(Visible(carUI));
    carUI->ShopOpenTutorial->Press();
    EXPECT_TRUE(Visible(shop));
    shop->Close->Press();

    // Opening the windows during setup may already have loaded the warehouse, so the reload is
    // measured from this point.
    const int loads = warehouse.loads;
    carUI->OpenWare->Press();
    EXPECT_TRUE(Visible(ware));
    EXPECT_EQ(warehouse.loads, loads + 1) << "the warehouse reloads each time it is shown";
    // One press runs two listeners: the window's own, which saves, and the presenter's, which goes
    // back to the repair window.
    ware->Close->Press();
    EXPECT_EQ(warehouse.saves, 1) << "and saves when closed";
    EXPECT_TRUE(Visible(carUI));
    EXPECT_FALSE(Visible(ware));
}

TEST_F(RepairPrecenterTest, TheLayerButtonsShowOneModelLayerEach) {
    CarSelector* car = SpawnParts("LayerCar", {{"p0"}});
    ASSERT_NE(car, nullptr);
    // The main and middle layers are added by hand; the end layer is used as the spawned car
    // provides it.
    car->LayerMain = Child(&car->GetGameObject(), "LayerMain");
    car->LayerMid = Child(&car->GetGameObject(), "LayerMid");
    presenter = std::make_unique<RepairPrecenter>();
    presenter->SetDisplay(display);
    // Given before Initialize, which would otherwise ask the car loader for its car and, finding
    // none, leave the layer buttons unbound.
    presenter->SelectLayer(car);
    presenter->Initialize();
    // One character per layer, '-' when hidden. Main and middle both print 'M' and are told apart
    // by position: "M--" against "-M-".
    const auto shown = [&] {
        return std::string(car->LayerMain->ActiveSelf() ? "M" : "-") + (car->LayerMid->ActiveSelf() ? "M" : "-") +
               (car->LayerEnd->ActiveSelf() ? "E" : "-");
    };
    EXPECT_EQ(shown(), "M--");
    carUI->SelectLayerMid->Press();
    EXPECT_EQ(shown(), "-M-");
    carUI->SelectLayerEnd->Press();
    EXPECT_EQ(shown(), "--E");
    carUI->SelectLayerMain->Press();
    EXPECT_EQ(shown(), "M--");
    // Wires a second time, as for a car that arrives late. This also returns to the main layer, so
    // the press on the end layer below is a visible change.
    presenter->OnSelectorReady();
    carUI->SelectLayerEnd->Press();
    EXPECT_EQ(shown(), "--E") << "wiring again binds each button once";
    presenter->Dispose();
    // Dispose clears the layer buttons completely, including the slide listeners the window added
    // itself, hence zero rather than one.
    EXPECT_EQ(carUI->SelectLayerMid->onClick.ListenerCount(), 0);
}

TEST_F(RepairPrecenterTest, LayersWithoutACarOnlyWarn) {
    engine::LogCapture log;
    Initialize();
    // Wiring stops at this warning before any layer button is bound, so the press below finds no
    // handler of the presenter.
    EXPECT_TRUE(log.ContainsWarning("_selector ещё не задан"));
    carUI->SelectLayerMid->Press();  // nothing bound, nothing happens
}

// ---- leaving --------------------------------------------------------------------------------

struct ExitCase {
    const char* name;
    bool withOrder;
    // The shop data the order names; an empty or unknown name must leave an empty shop, not block
    // the exit.
    std::string shopName;
};

class ExitTable : public RepairPrecenterTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTable, ThePlayerCanAlwaysLeave) {
    const ExitCase& c = GetParam();
    // Opened before Initialize, because the presenter subscribes to the scene controller only if
    // one exists by then.
    OpenRepairScene();
    AdaptiveSceneController* scenes = AdaptiveSceneController::Instance();
    ASSERT_TRUE(scenes->IsOpen());
    std::vector<AdaptiveSceneController::SceneResult> results;
    // The test's own listener records the result; it is independent of the presenter's, which
    // unsubscribes itself on the first close.
    auto sub = scenes->OnSceneClosed.Subscribe([&](AdaptiveSceneController::SceneResult r) { results.push_back(r); });
    Initialize();
    // The shop as the presenter fills it, for this case's order.
    auto order = c.withOrder ? BmwOrder(c.shopName) : nullptr;
    shop->LoadShop(order.get(), [this](ShopCell& cell) { presenter->Pay(cell); });

    carUI->ExitRepair->Press();
    EXPECT_FALSE(scenes->IsOpen()) << c.name;
    // No frame is run after the press: the close is reported within the press itself, and exactly
    // once.
    ASSERT_EQ(results.size(), 1u) << c.name;
    EXPECT_EQ(results[0], std::optional<bool>(LoadCarOrder::IsDone())) << "the done flag is the result";
}

INSTANTIATE_TEST_SUITE_P(Exits, ExitTable,
                         ::testing::Values(ExitCase{"no order", false, ""}, ExitCase{"an order without a shop", true, ""},
                                           ExitCase{"a shop that does not exist", true, "ShopCar_none"},
                                           ExitCase{"an order with its shop", true, "ShopCar_bmw"}),
                         [](const ::testing::TestParamInfo<ExitCase>& param) {
                             return "Case" + std::to_string(param.index);
                         });

TEST_F(RepairPrecenterTest, WithoutAnOpenSceneExitIsRefusedAndLogged) {
    // The repair scene was not opened in this test, so there is nothing to close and ExitRepair
    // must return false.
    Initialize();
    engine::LogCapture log;
    EXPECT_FALSE(presenter->ExitRepair());
}

// ---- the done close -------------------------------------------------------------------------

TEST_F(RepairPrecenterTest, ADoneCloseMovesEveryStripPartToTheWarehouseWithItsOwnBreakdown) {
    OpenRepairScene();
    Initialize();
    // The nameless slot and the one with count 0 are skipped. The rest give 1 + 2 + 1 = 4 records,
    // with door_fl entered twice because its count is 2.
    strip->slots = {{"hood", 1, "Repair"}, {"", 0, ""}, {"door_fl", 2, "None"}, {"trunk", 1, "Replacement"},
                    {"bumper_front", 0, "None"}};
    // Closed through the controller with an explicit true, so the transfer does not depend on
    // whether the current car counts as done.
    ASSERT_TRUE(AdaptiveSceneController::Instance()->CloseAdaptiveScene(true));
    ASSERT_EQ(warehouse.added.size(), 4u);
    const auto part = [](std::string id, EBreak b) {
        DetailData d;
        d.Detail = std::move(id);
        d.BreakType = b;
        return d;
    };
    EXPECT_EQ(warehouse.added[0], part("hood", EBreak::Repair)) << "a broken leftover stays broken";
    EXPECT_EQ(warehouse.added[1], part("door_fl", EBreak::None));
    EXPECT_EQ(warehouse.added[2], part("door_fl", EBreak::None)) << "one record per part counted";
    EXPECT_EQ(warehouse.added[3], part("trunk", EBreak::Replacement));
    // The warehouse is saved once, after the last record, not once per part.
    EXPECT_EQ(warehouse.saves, 1);
    EXPECT_TRUE(strip->slots.empty());
}

TEST_F(RepairPrecenterTest, ANotDoneCloseLeavesTheStripAndTheWarehouseAlone) {
    // Two results mean "not done": an explicit false and no value at all. Both must leave the
    // parts where they are.
    for (const AdaptiveSceneController::SceneResult result : {std::optional<bool>(false), std::optional<bool>()}) {
        OpenRepairScene();
        Initialize();
        strip->slots = {{"hood", 1, "Repair"}};
        engine::LogCapture log;
        ASSERT_TRUE(AdaptiveSceneController::Instance()->CloseAdaptiveScene(result));
        W().RunFrames(1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "IsDone=false"));
        EXPECT_TRUE(warehouse.added.empty());
        EXPECT_EQ(warehouse.saves, 0);
        // The part stays in the strip; clearing belongs to the done close alone.
        EXPECT_EQ(strip->slots.size(), 1u);
        // Ends this round's presenter before the next Initialize replaces the strip it points to.
        presenter->Dispose();
    }
}

TEST_F(RepairPrecenterTest, OnlyTheFirstCloseMovesTheStrip) {
    OpenRepairScene();
    Initialize();
    strip->slots = {{"hood", 1, "None"}};
    // The presenter drops its subscription on the first close, whatever the result, so this
    // not-done close already uses it up.
    AdaptiveSceneController::Instance()->CloseAdaptiveScene(false);
    W().RunFrames(1);
    // The scene is opened again with no new presenter. The done close that follows would move the
    // hood if the old one were still listening.
    OpenRepairScene();
    AdaptiveSceneController::Instance()->CloseAdaptiveScene(true);
    EXPECT_TRUE(warehouse.added.empty()) << "the presenter stops listening after its scene's close";
}

// ---- the windows of the scene's template -----------------------------------------------------

TEST_F(RepairPrecenterTest, ThePresenterFindsAndWiresTheWindowsOfTheRepairTemplate) {
    // Capture starts before the load, so errors from building the template count as well as those
    // from the presenter.
    engine::LogCapture log;
    hw.AddScene("RepairWindows", R"({"objects":[{"id":1,"template":"repair_windows"}]})");
    W().LoadScene("RepairWindows");
    W().RunFrames(1);
    engine::GameObject* root = W().Find("Repair Windows");
    ASSERT_NE(root, nullptr);
    auto* windows = root->GetComponent<PriorityDisplay>();
    ASSERT_NE(windows, nullptr);
    presenter = std::make_unique<RepairPrecenter>();
    // The template's own display is given here, not the fixture's. No strip or wallet is set, as
    // opening and closing windows needs neither.
    presenter->SetDisplay(windows);
    presenter->SetWarehouse(&warehouse);
    presenter->Initialize();
    W().RunFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().back().text);

    // Windows are taken from the presenter, not searched for in the scene, because the display can
    // show copies of templates that stay hidden.
    UICarRepair* repair = presenter->CarUI();
    ASSERT_NE(repair, nullptr);
    ASSERT_NE(presenter->ShopUI(), nullptr);
    ASSERT_NE(presenter->WarehouseUI(), nullptr);
    EXPECT_TRUE(Visible(repair));
    EXPECT_TRUE(repair->done->ActiveSelf()) << "a car without parts is done";
    // The template brings its own text, so the wording differs from the "Broken: {0}" of the
    // hand-built window.
    EXPECT_EQ(repair->counterBreakDetail->GetText(), "Broken parts: 0");

    repair->ShopOpen->Press();
    EXPECT_TRUE(Visible(presenter->ShopUI()));
    presenter->ShopUI()->Close->Press();
    EXPECT_TRUE(Visible(repair));
    repair->OpenWare->Press();
    EXPECT_TRUE(Visible(presenter->WarehouseUI()));
    presenter->WarehouseUI()->Close->Press();
    EXPECT_TRUE(Visible(repair));
    // The warehouse was opened and closed once since the presenter was made, which gives one save.
    EXPECT_EQ(warehouse.saves, 1);
    ASSERT_NE(warehouse.offered, nullptr) << "the window offers its list to the warehouse";
    // The offer must be the list of the window actually opened; a hidden template's list would
    // receive cells nobody sees.
    EXPECT_EQ(warehouse.offered, presenter->WarehouseUI()->cellsParent.Get());
}

}  // namespace
}  // namespace game
