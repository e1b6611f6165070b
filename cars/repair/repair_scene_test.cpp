// The repair scene as the content sets it up (content/scenes/repair.json),
// opened additively over a garage scene for a board order and for an owned
// car through the lift station, worked on, and closed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cars/inventory/cells/part_cell_lookups.hpp"
#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/details_stash.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/repair_installer.hpp"
#include "cars/repair/repair_scene_test_fixture.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/content.hpp"
#include "engine/di/di_container.hpp"
#include "engine/di/scene_context.hpp"
#include "engine/di/installer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_graphic.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/reflect/json.hpp"
#include "orders/model/part_state_key.hpp"
#include "player/inventory/cell_action.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {
namespace {

// The engine creates the probes from type names in the scene's JSON, so they cannot be handed the
// fixture's vector. The fixture points this at its own `trace` and sets it back to null in its
// destructor; while it is null, Trace drops the line.
std::vector<std::string>* gTrace = nullptr;
void Trace(std::string line) {
    if (gTrace) gTrace->push_back(std::move(line));
}

// Reads the loader and the strip without requiring either to exist: a missing one reads as "not
// awake", just like one that has not woken yet. That lets the same text be taken during
// installation, before the scene's components are up.
std::string States() {
    auto* loader = LoadCarOrder::instance().Get();
    const auto* strip = engine::World::Current()->FindObjectOfType<ViewInventory>(true);
    std::string s = "loader ";
    s += loader && loader->HasAwoken() ? "awake" : "not awake";
    s += loader && loader->HasStarted() ? ", started" : "";
    s += loader && loader->Car() ? ", car built" : "";
    s += strip && strip->HasAwoken() ? "; strip awake" : "; strip not awake";
    return s;
}

// Watches the container's life from inside the repair scene.
struct ProbeInitializable final : engine::IInitializable {
    void Initialize() override { Trace("initialize: " + States()); }
};

// Traces first and binds second. Binding the probe under IInitializable is what brings its
// Initialize into the container's own start-up, which gives the second line of the trace.
class ProbeInstaller final : public engine::Installer {
public:
    void InstallBindings(engine::DiContainer& c) override {
        Trace("install: " + States());
        c.BindInterfacesAndSelfTo<ProbeInitializable, engine::IInitializable>().AsSingle();
    }
    static void Describe(engine::TypeBuilder<ProbeInstaller>&) {}
};

// Gives the third line of the trace: an ordinary component whose Start runs with those of the
// scene's other objects.
struct StartProbe final : engine::Component {
    void Start() override { Trace("scene start: " + States()); }
    static void Describe(engine::TypeBuilder<StartProbe>&) {}
};

// Runs the content's own repair scene over the small test garage. The `true` given to the base
// asks for real content, and SetUp opens the garage first because Open needs the scene controller
// found there.
class RepairSceneFlow : public testing::RepairOverGarageTest {
protected:
    RepairSceneFlow() : RepairOverGarageTest(true) {
        // The names registered here must match the `type` strings that AddProbedRepairScene writes
        // into the scene, and must be known before that scene is loaded.
        engine::ComponentTypes::Register<ProbeInstaller>("TestProbeInstaller");
        engine::ComponentTypes::Register<StartProbe>("TestStartProbe");
        gTrace = &trace;
    }
    ~RepairSceneFlow() override { gTrace = nullptr; }

    void SetUp() override { OpenTestGarage(); }

    /// The content's repair scene with a probe installer and a start probe added.
    void AddProbedRepairScene() {
        // Edits a parsed copy of the content's scene and files it under the same path, so Open
        // loads the probed text. It has to run before Open. Ids 9000 and 9001 must not occur in
        // the content's scene.
        std::optional<std::string> text = W().GetContent().ReadText("scenes/repair.json");
        ASSERT_TRUE(text);
        engine::Json doc = engine::Json::parse(*text);
        for (auto& object : doc["objects"]) {
            for (auto& component : object["components"]) {
                // The installer is listed by reference to component 9001, which joins the document
                // just below; the reference is plain data until the scene is loaded.
                if (component["type"] == "SceneContext") component["fields"]["installers"].push_back({{"ref", 9001}});
            }
        }
        doc["objects"].push_back(
            {{"id", 9000}, {"name", "Probe"}, {"components", {{{"id", 9001}, {"type", "TestProbeInstaller"}}, {{"type", "TestStartProbe"}}}}});
        hw.AddFile("scenes/repair.json", doc.dump());
    }

    // The breakdown list is the one thing that differs between the tests' orders. An empty list
    // gives an order that names no damage of its own.
    static std::shared_ptr<Order> BmwOrder(std::vector<Detail> breakdowns) {
        auto order = std::make_shared<Order>(4, "bmw", "ShopCar_bmw", std::move(breakdowns), CarTypeEnum::BMW);
        return order;
    }

    ViewInventory* Strip() { return W().FindObjectOfType<ViewInventory>(true); }

    /// The part comes off the car into the strip, the way the bolt machine hands it over.
    void TakeIntoStrip(const std::string& id) {
        DetailView* part = Part(id);
        ASSERT_NE(part, nullptr) << id;
        part->IsSet = false;
        part->GetGameObject().SetActive(false);
        // AddResourceNotif takes no argument, so the part has to be made the selected one first;
        // the strip picks it up from there.
        LoadCarOrder::SetSelectDetail(part->GetDetailData());
        Strip()->AddResourceNotif();
    }

    // Null when the slot has no cell, when the cell holds nothing, or when it holds something
    // other than a repair part, since a dynamic_cast of null or of another type gives null.
    ViewCellNotifRepair* StripPart(int slot) {
        Inventory::CellAction* cell = Strip()->Cell(slot);
        return cell ? dynamic_cast<ViewCellNotifRepair*>(cell->Resource()) : nullptr;
    }

    // An absent key gives nullopt, so a test can tell a state that was never stored from one that
    // was stored and read back.
    std::optional<LoadCarOrder::SerializableDetailsList> StoredState(const std::string& key) {
        if (!Prefs().HasKey(key)) return std::nullopt;
        return engine::JsonUtility::FromJson<LoadCarOrder::SerializableDetailsList>(Prefs().GetString(key));
    }

    std::vector<std::string> trace;
};

TEST_F(RepairSceneFlow, TheSceneInjectsThenCreatesTheLoaderBeforeTheStripThenInitializesThenStarts) {
    AddProbedRepairScene();
    Open(BmwOrder({}));

    // The whole vector is compared, so a stage that is left out, runs twice or comes in another
    // order fails as well. "started" appears in the last line only: the container initializes
    // after the loader has built the car but before its Start.
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "install: loader not awake; strip not awake",
                         "initialize: loader awake, car built; strip awake",
                         "scene start: loader awake, started, car built; strip awake",
                     }));
    // The strip took its key from the order the loader had already set.
    EXPECT_EQ(Strip()->SaveKeyTyped(), "repair_strip::BMW");
    auto* context = W().FindObjectOfType<engine::SceneContext>();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->Container());
    // The container must hand out the very objects living in the scene, not instances of its own
    // making.
    EXPECT_EQ(context->Container()->TryResolve<LoadCarOrder>(), LoadCarOrder::instance().Get());
    EXPECT_EQ(context->Container()->TryResolve<ViewInventory>(), Strip());
}

TEST_F(RepairSceneFlow, TheContentsSceneOpensAndClosesWithoutAnUnexpectedErrorOrWarning) {
    // The capture begins before Open so that messages written while the scene loads are included.
    engine::LogCapture log;
    Open(BmwOrder({{"hood", EBreak::Repair, false}}));
    TakeIntoStrip("hood");
    Close(false);
    std::vector<std::string> unexpected;
    for (const engine::LogEntry& e : log.Entries()) {
        if (e.level != engine::LogLevel::Error && e.level != engine::LogLevel::Warning) continue;
        // Trace lines the game writes at error level: the loader's marker, the stack views'
        // trace of what they show, the parts catalogue's trace of its rows.
        if (e.text == "1" || e.text.starts_with("Key: ") || e.text.starts_with("DetailsCount: ") ||
            e.text == "ADD Detail")
            continue;
        // Collected rather than failed on the spot, so one run reports every unexpected message
        // together.
        unexpected.push_back(e.text);
    }
    EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
}

TEST_F(RepairSceneFlow, ABoardOrderShowsItsOwnDamageAndANotDoneCloseKeepsTheCarsState) {
    auto order = BmwOrder({{"hood", EBreak::Repair, false}, {"trunk", EBreak::None, true}});
    Open(order);
    ASSERT_TRUE(LoadCarOrder::instance()->Car());
    EXPECT_EQ(LoadCarOrder::Details().size(), 23u);
    // The hood counts for its break, the trunk for its `true` flag alone, since its break type is
    // None.
    EXPECT_EQ(LoadCarOrder::GetRemainingDetailIDs(), (std::vector<std::string>{"hood", "trunk"}));
    EXPECT_EQ(LoadCarOrder::GetCurrentDetailIDs().size(), 23u);
    ASSERT_EQ(Strip()->CellCount(), 12);

    TakeIntoStrip("hood");
    ViewCellNotifRepair* inStrip = StripPart(0);
    ASSERT_NE(inStrip, nullptr);
    EXPECT_EQ(inStrip->Name, "hood");
    ASSERT_TRUE(inStrip->DetailContent);
    EXPECT_EQ(inStrip->DetailContent->BreakType, EBreak::Repair);
    // The strip's record is its own: repairing it on the bench leaves the car's part broken.
    inStrip->DetailContent->BreakType = EBreak::None;
    EXPECT_EQ(Part("hood")->GetDetailData().BreakType, EBreak::Repair);
    // The hood is the one break. The trunk's entry has type None and adds nothing to this count,
    // though it still keeps the order from being done.
    EXPECT_EQ(LoadCarOrder::CountBreak(), 1);
    EXPECT_FALSE(LoadCarOrder::IsDone());

    // The stash is filled as soon as the part enters the strip, before any close. At this point it
    // holds the single filled slot; after the close below it holds 12, one for each cell of the
    // strip.
    std::optional<InventoryData> stash = DetailsStash::Read("BMW");
    ASSERT_TRUE(stash);
    ASSERT_EQ(stash->slots.size(), 1u);
    EXPECT_EQ(stash->slots[0].key, "hood");
    EXPECT_EQ(DetailsStash::Sender("BMW"), "repair");

    Close(false);

    const auto state = StoredState(PartStateKey(*order));
    ASSERT_TRUE(state);
    ASSERT_EQ(state->details.size(), 23u);
    EXPECT_EQ(state->details[0].DetailBreak.Detail, "hood");
    // A part lying in the strip is stored as off the car and still broken, so the next opening
    // does not find it refitted or mended.
    EXPECT_FALSE(state->details[0].IsSet);
    EXPECT_EQ(state->details[0].DetailBreak.BreakType, EBreak::Repair);
    // The strip saved itself per car model and handed the same parts to the stash.
    const auto strip = engine::JsonUtility::FromJson<InventoryData>(Prefs().GetString("repair_strip::BMW"));
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->slots.size(), 12u);
    // The strip's record was mended above, so it is saved as "None", while the car's own list,
    // read just before, still says Repair for the same hood.
    EXPECT_EQ(strip->slots[0], (SlotData{"hood", 1, "None"}));
    EXPECT_EQ(DetailsStash::Read("BMW")->slots.size(), 12u);
}

TEST_F(RepairSceneFlow, AnOwnedCarThroughTheStationGetsItsDamageAndFittingAndADoneCloseDeletesTheState) {
    // The owned car's saved fitting, written by its own template.
    CarSelector* owned = Spawn("car_bmw_owned");
    // The car is spawned just to produce a stored fitting: its door is broken, its trunk taken
    // off, the result saved under "owned-1", and the car destroyed so that it is not left standing
    // beside the one the loader builds.
    ASSERT_NE(owned, nullptr);
    owned->FindDetail("door_fl")->GetDetailData().BreakType = EBreak::Replacement;
    owned->SetDetailActive(owned->FindDetail("trunk"), false);
    TuningCarStorage::SaveDetails_OwnedCar("owned-1", owned->Details());
    W().Destroy(&owned->GetGameObject());

    TuningManager* station = TuningManager::Instance();
    ASSERT_NE(station, nullptr);
    // The id must equal the one the fitting was saved under. The breakdowns are placed both at the
    // station and in the order, so the two agree when the scene opens.
    station->CarId = "owned-1";
    station->_initialBreakdowns = std::vector<Detail>{{"door_fl", EBreak::Replacement, false}, {"trunk", EBreak::None, true}};
    auto order = BmwOrder(*station->_initialBreakdowns);
    Open(order);

    EXPECT_EQ(LoadCarOrder::GetRemainingDetailIDs(), (std::vector<std::string>{"door_fl", "trunk"}));
    // The trunk's object is switched off after opening, which matches both the stored fitting and
    // the breakdown's `true` flag.
    EXPECT_FALSE(Part("trunk")->GetGameObject().ActiveSelf());

    // Repaired and refitted: the door mended, the trunk back on.
    Part("door_fl")->GetDetailData().BreakType = EBreak::None;
    Part("trunk")->IsSet = true;
    Part("trunk")->GetGameObject().SetActive(true);
    ASSERT_TRUE(LoadCarOrder::IsDone());
    // Saving here makes sure that there is a state to delete. Without it the check after
    // Close(true) could pass merely because nothing had ever been stored.
    LoadCarOrder::instance()->SaveDetails();
    ASSERT_TRUE(Prefs().HasKey(PartStateKey(*order)));

    Close(true);
    EXPECT_FALSE(Prefs().HasKey(PartStateKey(*order)));

    // The station's Return uses the hand-over, then releases it; the next board
    // order shows its own damage, not the owned car's.
    station->ReleaseHandOver();
    Open(BmwOrder({{"bumper_rear", EBreak::Replacement, false}}));
    EXPECT_EQ(LoadCarOrder::GetRemainingDetailIDs(), (std::vector<std::string>{"bumper_rear"}));
}

TEST_F(RepairSceneFlow, TheStripComesBackWithTheCarModelsPartsWhenTheSceneOpensAgain) {
    Open(BmwOrder({{"hood", EBreak::Replacement, false}}));
    TakeIntoStrip("hood");
    Close(false);

    // This order names no damage, so the Replacement expected below must come from what the strip
    // saved at the first close.
    Open(BmwOrder({}));
    ViewCellNotifRepair* part = StripPart(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Name, "hood");
    ASSERT_TRUE(part->DetailContent);
    EXPECT_EQ(part->DetailContent->BreakType, EBreak::Replacement);
    // An empty cell keeps its part view and hides it. Slot 1 therefore gives a view that is
    // inactive, not a null.
    EXPECT_FALSE(StripPart(1)->GetGameObject().ActiveSelf());
}

TEST_F(RepairSceneFlow, APartInTheStripShowsItsPictureNameAndPriceAndTheOneBadgeOfItsDamage) {
    // `badges` has one position for each badge, with a dash for a hidden one: "-R-" means that the
    // repair badge shows and the other two do not.
    struct Case {
        const char* part;
        EBreak damage;
        const char* badges;  // intact, repair, replace
    };
    const std::vector<Case> cases = {
        {"hood", EBreak::Replacement, "--X"}, {"door_fl", EBreak::Repair, "-R-"}, {"trunk", EBreak::None, "N--"}};
    std::vector<Detail> breakdowns;
    // Undamaged parts are left out of the order. The trunk is still taken into the strip, to cover
    // the badge of an intact part.
    for (const Case& c : cases)
        if (c.damage != EBreak::None) breakdowns.push_back({c.part, c.damage, false});
    Open(BmwOrder(breakdowns));
    // The parts go in one after another in the order of `cases`, and `check` relies on that: case
    // 0, the hood, is expected in slot 0, the door in slot 1 and the trunk in slot 2.
    for (const Case& c : cases) TakeIntoStrip(c.part);

    // Looks at the whole chain of parents, so a badge that is switched on under a hidden parent
    // counts as not shown. A null component counts as not shown too.
    auto shown = [](engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); };
    auto check = [&](const char* when) {
        for (int slot = 0; slot < static_cast<int>(cases.size()); ++slot) {
            const Case& c = cases[static_cast<std::size_t>(slot)];
            ViewCellNotifRepair* view = StripPart(slot);
            // A failed ASSERT leaves this lambda only, not the test, so the later steps still run;
            // `when` tells which of the two passes a message belongs to.
            ASSERT_NE(view, nullptr) << when << ": " << c.part;
            ASSERT_TRUE(view->icon && view->textDetail && view->priceText) << "the strip's part wires its look";
            EXPECT_EQ(view->textDetail->GetText(), part_cells::DisplayName(W(), "DetailsName", c.part).value_or("?"))
                << when << ": " << c.part;
            // Needed beside the comparison above: if the lookup itself gave an empty name, two
            // empty texts would match. A name that is not found turns into "?" and fails the
            // comparison.
            EXPECT_FALSE(view->textDetail->GetText().empty()) << when << ": " << c.part;
            ASSERT_TRUE(shown(view->icon.Get())) << when << ": " << c.part;
            EXPECT_TRUE(W().GetContent().ReadText("sprites/" + view->icon->sprite + ".png"))
                << when << ": " << c.part << "'s picture '" << view->icon->sprite << "' has a file";
            EXPECT_TRUE(shown(view->priceText.Get())) << when << ": " << c.part;
            // Builds the same three-place text from what is visible, for example "--X" for the
            // hood. Comparing all three places at once also catches a second badge showing beside
            // the right one.
            const std::string badges = std::string(shown(view->n_none.Get()) ? "N" : "-") +
                                       (shown(view->n_repair.Get()) ? "R" : "-") +
                                       (shown(view->n_replace.Get()) ? "X" : "-");
            EXPECT_EQ(badges, c.badges) << when << ": " << c.part;
        }
    };
    check("taken off");
    Close(false);
    // The same check runs again on views made anew from the saved strip. The order is empty, so
    // names, prices and badges cannot be taken from its breakdowns.
    Open(BmwOrder({}));
    check("the strip restored when the scene opens again");
}

}  // namespace
}  // namespace game
