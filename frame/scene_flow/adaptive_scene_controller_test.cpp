/*
 * Drives the controller in a headless world built from small JSON scenes, one frame at a time, and
 * checks what it raises, refuses and leaves loaded. The fixture loads Main, runs a frame and only
 * then fetches the controller, so a fixture test starts with nothing open. Components and lambdas
 * write to one shared log through Note, and the ordering tests compare its entries. Loads and
 * unloads finish only when frames run, so checks before and after RunFrames see different states.
 * The last test leaves the fixture and runs on the real content.
 */
#include "frame/scene_flow/adaptive_scene_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/scene_flow/scene_flow_components.hpp"

namespace game {
namespace {

// Set by SetUp and cleared by TearDown, so components that the engine creates can reach the
// running test's log without holding a reference to it.
std::vector<std::string>* gLog = nullptr;
void Note(std::string what) {
    if (gLog) gLog->push_back(std::move(what));
}

// Placed in the repair scene: reads the hand-over record the way the scene's car loader does.
struct RecordReader : engine::Component {
    // Static because the engine builds the reader from JSON and the test holds no pointer to it;
    // SetUp clears it so an earlier test's record cannot satisfy a later one.
    static inline std::optional<SendAddScene> seen;
    void Awake() override {
        Note("reader awake");
        if (AdaptiveSceneController* c = AdaptiveSceneController::Instance()) seen = c->DataOnMainScene();
    }
};

struct CloseListener : engine::Component {
    std::string id;
    // The subscription waits for Start, so a listener hears closes only after a frame has run
    // since AddListener. The controller must exist by then, as the pointer is not checked.
    void Start() override { AdaptiveSceneController::Instance()->OnSceneClosed.Add(this, &CloseListener::Closed); }
    void Closed(AdaptiveSceneController::SceneResult) {
        // The scene is still there while the news goes round.
        const bool repairLoaded = GetWorld().GetSceneByName("Repair").IsLoaded();
        Note(id + (repairLoaded ? " closed, repair loaded" : " closed, repair gone"));
    }
};

const char* kMain = R"({"objects":[{"id":1,"name":"Garage"}]})";
// The type string must equal the name under which SetUp registers RecordReader.
const char* kRepair = R"({"objects":[{"id":1,"name":"Repair Root",
    "components":[{"id":2,"type":"SceneFlowTestReader"}]}]})";
const char* kTuning = R"({"objects":[{"id":1,"name":"Tuning Root"}]})";
const char* kSceneWithController = R"({"objects":[{"id":1,"name":"Second Controller",
    "components":[{"id":2,"type":"AdaptiveSceneController"}]}]})";

class SceneController : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types are registered before any load, since the scene JSON refers to them by
        // name.
        RegisterSceneFlowComponents();
        engine::ComponentTypes::Register<RecordReader>("SceneFlowTestReader");
        RecordReader::seen.reset();
        gLog = &log;
        hw.AddScene("Main", kMain);
        hw.AddScene("Repair", kRepair);
        hw.AddScene("TuningScene", kTuning);
        w.LoadScene("Main");
        w.RunFrames(1);
        controller = AdaptiveSceneController::GetOrCreate();
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override { gLog = nullptr; }

    bool Loaded(const char* name) { return w.GetSceneByName(name).IsLoaded(); }
    CloseListener* AddListener(const std::string& id) {
        auto* l = w.CreateObject(id)->AddComponent<CloseListener>();
        // Setting the id after AddComponent is early enough: it is read only when a close is
        // raised.
        l->id = id;
        return l;
    }

    std::vector<std::string> log;
    // Declared after the log, so the world and its components are destroyed while the log still
    // exists.
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    AdaptiveSceneController* controller = nullptr;
};

TEST_F(SceneController, OpeningHandsTheRecordToTheNewSceneBeforeItsComponentsWake) {
    auto tuningOrder = std::make_shared<TuningOrderData>();
    tuningOrder->OrderKey = "order-7";
    controller->OnSceneLoaded.Add([](const SendAddScene& d) { Note("loaded event " + d.car); });

    const bool opened = controller->LoadAdaptiveScene("Repair", SendAddScene{"bmw", false, nullptr, tuningOrder}, false,
                                                      [](const SendAddScene& d) { Note("callback " + d.car); });

    EXPECT_TRUE(opened);
    // The name is set inside the call, so the controller counts as open a frame before the scene
    // is there.
    EXPECT_EQ(controller->CurrentAdaptiveSceneName(), "Repair");
    EXPECT_FALSE(Loaded("Repair"));  // the engine completes the load next frame
    w.RunFrames(1);
    EXPECT_TRUE(Loaded("Repair"));
    // The first two entries are written inside LoadAdaptiveScene, the third in the frame that
    // completes the load.
    EXPECT_EQ(log, (std::vector<std::string>{"loaded event bmw", "callback bmw", "reader awake"}));
    ASSERT_TRUE(RecordReader::seen.has_value());
    EXPECT_EQ(RecordReader::seen->car, "bmw");
    EXPECT_EQ(RecordReader::seen->tuningOrderData, tuningOrder);  // the same record, not a copy
    EXPECT_FALSE(controller->IsTuning());
}

// Open refuses before it touches the engine, the record slot or the tuning flag, so everything the
// first opening stored must still be there.
TEST_F(SceneController, SecondOpeningIsRefusedWhileOneIsOpen) {
    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{"first", false, {}, {}}, false));
    w.RunFrames(1);
    int secondCallbacks = 0;
    engine::LogCapture cap;

    EXPECT_FALSE(controller->LoadTuningScene("TuningScene", SendAddScene{"second", true, {}, {}}, true,
                                             [&](const SendAddScene&) { ++secondCallbacks; }));
    EXPECT_TRUE(cap.ContainsWarning("Адаптивная сцена уже открыта."));
    // Gives a load requested by mistake the frame it needs to arrive; without it the last check
    // could not fail.
    w.RunFrames(1);

    EXPECT_EQ(secondCallbacks, 0);
    EXPECT_EQ(controller->CurrentAdaptiveSceneName(), "Repair");
    EXPECT_EQ(controller->DataOnMainScene()->car, "first");
    EXPECT_FALSE(controller->TuningOnMainScene().has_value());
    EXPECT_FALSE(controller->IsTuning());
    EXPECT_FALSE(Loaded("TuningScene"));
}

TEST_F(SceneController, CloseTellsEveryListenerInOrderWhileTheSceneIsStillThere) {
    AddListener("wallet");
    AddListener("presenter");
    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{"bmw", false, {}, {}}, false));
    w.RunFrames(1);  // listeners start, the scene arrives
    // Drops the "reader awake" entry that the Repair scene wrote on arrival.
    log.clear();
    std::vector<AdaptiveSceneController::SceneResult> results;
    controller->OnSceneClosed.Add([&](AdaptiveSceneController::SceneResult r) { results.push_back(r); });

    EXPECT_TRUE(controller->CloseAdaptiveScene(true, [](AdaptiveSceneController::SceneResult r) {
        Note(std::string("callback ") + (r.value_or(false) ? "done" : "not done"));
    }));

    // Listeners run in the order they subscribed, and the callback follows them; the unload is
    // requested only afterwards, so both still see Repair loaded.
    EXPECT_EQ(log, (std::vector<std::string>{"wallet closed, repair loaded", "presenter closed, repair loaded",
                                             "callback done"}));
    EXPECT_EQ(results, (std::vector<AdaptiveSceneController::SceneResult>{true}));
    EXPECT_FALSE(controller->IsOpen());  // at once, not when the unload is done
    w.RunFrames(1);
    EXPECT_FALSE(Loaded("Repair"));
    EXPECT_TRUE(Loaded("Main"));
    EXPECT_EQ(controller->DataOnMainScene()->car, "bmw");  // kept after the close

    engine::LogCapture cap;
    EXPECT_FALSE(controller->CloseAdaptiveScene(false));
    EXPECT_TRUE(cap.ContainsWarning("Нет открытой адаптивной сцены."));
    // The refused close returns before raising anything, so the count stays at one.
    EXPECT_EQ(results.size(), 1u);
}

// The nested call comes while the controller still counts as open, so only the closing flag stops
// it; without that flag the listener would call itself again and again.
TEST_F(SceneController, CloseFromACloseListenerIsRefused) {
    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
    w.RunFrames(1);
    int closes = 0;
    // Starts as true so that the check below fails if the listener never runs.
    bool nestedAccepted = true;
    controller->OnSceneClosed.Add([&](AdaptiveSceneController::SceneResult) {
        ++closes;
        nestedAccepted = controller->CloseAdaptiveScene(false);
    });

    EXPECT_TRUE(controller->CloseAdaptiveScene(true));

    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(nestedAccepted);
    EXPECT_FALSE(controller->IsOpen());
}

TEST_F(SceneController, TuningCloseRaisesSceneClosedThenTheTuningActionWithTheSameResult) {
    ASSERT_TRUE(controller->LoadTuningScene("TuningScene", SendAddScene{"uaz", true, {}, {}}, true));
    EXPECT_TRUE(controller->IsTuning());
    EXPECT_EQ(controller->TuningOnMainScene()->car, "uaz");
    w.RunFrames(1);
    using Result = AdaptiveSceneController::SceneResult;
    // The bool is converted to a number, so true is logged as 1 and false as 0; an empty result
    // would also read 0.
    controller->OnSceneClosed.Add([](Result r) { Note("closed " + std::to_string(r.value_or(false))); });
    controller->CloseTuningSceneAction.Add(
        [](Result r) { Note("tuning action " + std::to_string(r.value_or(false))); });

    ASSERT_TRUE(controller->CloseTuningScene(true, [](Result) { Note("callback"); }));

    EXPECT_EQ(log, (std::vector<std::string>{"closed 1", "callback", "tuning action 1"}));
    log.clear();
    // A repair close never raises the tuning action.
    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
    w.RunFrames(1);
    // The Repair reader logs during the load, so the log is emptied again to leave only what the
    // close adds.
    log.clear();
    ASSERT_TRUE(controller->CloseAdaptiveScene(false));
    EXPECT_EQ(log, (std::vector<std::string>{"closed 0"}));
}

// Runs two full rounds on one controller. If the callbacks were kept like event subscriptions, the
// second round would run the first pair again and loadA and closeA would read 2.
TEST_F(SceneController, CallbacksBelongToTheirOwnOpeningAndClosing) {
    int loadA = 0, loadB = 0, closeA = 0, closeB = 0;
    using Result = AdaptiveSceneController::SceneResult;

    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false, [&](const SendAddScene&) { ++loadA; }));
    w.RunFrames(1);
    ASSERT_TRUE(controller->CloseAdaptiveScene(true, [&](Result) { ++closeA; }));
    w.RunFrames(1);
    ASSERT_TRUE(
        controller->LoadTuningScene("TuningScene", SendAddScene{}, true, [&](const SendAddScene&) { ++loadB; }));
    w.RunFrames(1);
    ASSERT_TRUE(controller->CloseTuningScene(false, [&](Result) { ++closeB; }));
    w.RunFrames(1);

    EXPECT_EQ(loadA, 1);
    EXPECT_EQ(loadB, 1);
    EXPECT_EQ(closeA, 1);
    EXPECT_EQ(closeB, 1);
}

// The old Repair is waiting to be unloaded while a new one of the same name is requested. The
// unload notice must not end the new opening, which works because the handler compares scenes, not
// names.
TEST_F(SceneController, CloseAndReopenInOneFrameIsAccepted) {
    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{"first", false, {}, {}}, false));
    w.RunFrames(1);
    ASSERT_TRUE(controller->CloseAdaptiveScene(true));

    EXPECT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{"second", false, {}, {}}, false));
    w.RunFrames(1);

    EXPECT_TRUE(controller->IsOpen());
    EXPECT_TRUE(Loaded("Repair"));
    EXPECT_NE(w.Find("Repair Root"), nullptr);
    // The reader wakes anew in the second copy and finds the record that the second opening
    // stored.
    EXPECT_EQ(RecordReader::seen->car, "second");
    // The new scene is the one a later close removes.
    ASSERT_TRUE(controller->CloseAdaptiveScene(false));
    w.RunFrames(1);
    EXPECT_FALSE(Loaded("Repair"));
}

// At the close there is no scene to unload yet, but the request stays in the awaiting list. When
// the scene arrives, the handler finds the controller closed and unloads it.
TEST_F(SceneController, SceneClosedBeforeItArrivedIsRemovedWhenItArrives) {
    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
    ASSERT_TRUE(controller->CloseAdaptiveScene(false));
    // The first frame delivers the scene and leads to the unload request; the second leaves room
    // for the unload to finish.
    w.RunFrames(2);
    EXPECT_FALSE(Loaded("Repair"));
    EXPECT_FALSE(controller->IsOpen());
}

TEST_F(SceneController, UnknownSceneLeavesTheControllerClosed) {
    engine::LogCapture cap;
    int callbacks = 0;
    EXPECT_FALSE(controller->LoadAdaptiveScene("Garage42", SendAddScene{"lost", false, {}, {}}, false,
                                               [&](const SendAddScene&) { ++callbacks; }));
    // The controller itself logs only a warning here, so this error has to come from the engine's
    // refusal.
    EXPECT_TRUE(cap.ContainsError("Garage42"));
    EXPECT_FALSE(controller->IsOpen());
    EXPECT_EQ(callbacks, 0);
    // The record is stored only after the engine has accepted the name, so a failed opening leaves
    // the slot empty.
    EXPECT_FALSE(controller->DataOnMainScene().has_value());

    EXPECT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
}

TEST_F(SceneController, SceneWhoseFileIsMissingClosesTheControllerNextFrame) {
    // Listing a scene without a file makes the engine accept the name, so the opening succeeds at
    // first and the failure shows a frame later, when WatchArrival still finds the request
    // waiting.
    auto list = w.GetContent().BuildList();
    list.push_back({"Ghost", "scenes/ghost.json"});
    w.GetContent().SetBuildList(list);
    engine::LogCapture cap;

    ASSERT_TRUE(controller->LoadAdaptiveScene("Ghost", SendAddScene{}, false));
    w.RunFrames(1);

    EXPECT_FALSE(controller->IsOpen());
    EXPECT_TRUE(cap.ContainsError("Additive scene 'Ghost' did not load"));
    EXPECT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
}

struct SingleLoadCase {
    // Also becomes the test name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    bool singleAskedBeforeOpening;  // in the same frame
    bool expectOpen;
};
// Lets a failure message show the case name instead of raw bytes.
void PrintTo(const SingleLoadCase& c, std::ostream* os) { *os << c.name; }

class SceneControllerSingleLoad : public SceneController, public ::testing::WithParamInterface<SingleLoadCase> {};

TEST_P(SceneControllerSingleLoad, SingleLoadEndsTheOpeningItRemoves) {
    const SingleLoadCase& c = GetParam();
    if (c.singleAskedBeforeOpening) {
        // Requested first, so it clears the old scenes before Repair arrives on top, and the
        // opening survives.
        w.LoadScene("Main");
        ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
    } else {
        ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
        w.RunFrames(1);
        // Repair is already in place, so this load removes it and the controller has to abandon
        // the opening.
        w.LoadScene("Main");
    }
    w.RunFrames(1);

    EXPECT_EQ(controller->IsOpen(), c.expectOpen);
    EXPECT_EQ(Loaded("Repair"), c.expectOpen);
    // Either way the controller must stay usable: a lost scene can be opened again, a surviving
    // one closed normally.
    if (!c.expectOpen) {
        EXPECT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
        w.RunFrames(1);
        EXPECT_TRUE(Loaded("Repair"));
    } else {
        EXPECT_TRUE(controller->CloseAdaptiveScene(true));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneControllerSingleLoad,
                         ::testing::Values(SingleLoadCase{"AfterTheSceneArrived", false, false},
                                           SingleLoadCase{"AskedJustBeforeTheOpening", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneController, ControllerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    hw.AddScene("WithController", kSceneWithController);
    w.LoadScene("WithController");
    // The copy gives up its object in Awake; the extra frame lets that destruction complete before
    // the lookups.
    w.RunFrames(2);

    EXPECT_EQ(AdaptiveSceneController::Instance(), controller);
    EXPECT_EQ(w.Find("Second Controller"), nullptr);
    EXPECT_EQ(w.FindObjectsOfType<AdaptiveSceneController>().size(), 1u);
}

TEST(SceneControllerContent, RepairAndTuningScenesShipInTheBuildList) {
    RegisterSceneFlowComponents();
    engine::testing::HeadlessWorld hw({.realContent = true});
    engine::World& w = hw.GetWorld();
    // A later launch: a first one leaves the start scene for the tutorial.
    w.Prefs().SetInt("HasLaunchedBefore", 1);
    ASSERT_TRUE(w.LoadScene("Start"));
    w.RunFrames(1);
    AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate();
    ASSERT_NE(controller, nullptr);

    // Each round closes its scene, or the next opening would be refused. Both names go through
    // LoadAdaptiveScene because the content is under test here, not the tuning path.
    for (const char* name : {"Repair", "TuningScene"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(controller->LoadAdaptiveScene(name, SendAddScene{}, false));
        w.RunFrames(1);
        EXPECT_TRUE(w.GetSceneByName(name).IsLoaded());
        EXPECT_FALSE(w.GetSceneByName(name).GetRootGameObjects().empty());
        ASSERT_TRUE(controller->CloseAdaptiveScene(true));
        w.RunFrames(1);
        EXPECT_FALSE(w.GetSceneByName(name).IsLoaded());
    }
    EXPECT_EQ(w.SceneNameByBuildIndex(0), "Start");
}

}  // namespace
}  // namespace game
