// Pins the order written in engine/di/README.md: install and inject before the
// scene wakes, initialize before its first Start, tick after Update, dispose
// before OnDestroy when it unloads.
#include "engine/di/scene_context.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_components.hpp"
#include "engine/di/di_system.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

// Null outside a running test, so Say drops whatever is reported then.
std::vector<std::string>* gLog = nullptr;
void Say(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// Made during install because its binding is NonLazy. A cell reads orders while the scene goes
// down, which shows that the model still exists after its Dispose.
struct Model final : IDisposable {
    Model() { Say("model made"); }
    void Dispose() override { Say("model dispose"); }
    int orders = 3;
};

// A view component the presenter drives.
struct View : Component {
    bool shown = false;
    void Awake() override { Say("view awake"); }
    void Start() override { Say("view start"); }
    void OnDestroy() override { Say("view destroy"); }
};

struct Presenter final : IInitializable, ITickable, IDisposable {
    using Inject = DiDeps<View, Model>;
    // The arguments follow the order of DiDeps: the component comes in as a Handle, the plain
    // object as a pointer. Neither is owned here.
    Presenter(Handle<View> v, Model* m) : view(v), model(m) { Say("presenter made"); }
    void Initialize() override {
        // Records whether the view had woken by now, which is how the first test proves that
        // Initialize comes after the scene's Awake calls.
        Say(std::string("presenter init, view awake: ") + (view->HasAwoken() ? "yes" : "no"));
        view->shown = true;
    }
    void Tick() override {
        // Only the first tick is logged, so the expected lines do not depend on how many frames a
        // test runs.
        if (++ticks == 1) Say("presenter tick");
    }
    void Dispose() override { Say("presenter dispose"); }
    Handle<View> view;
    Model* model;
    int ticks = 0;
};

// A component given its presenter by field injection.
struct Cell : Component, IInjectable {
    std::string id = "cell";
    Presenter* presenter = nullptr;
    void Inject(DiContainer& c) override {
        // The first cell injected causes the presenter to be made; later cells get the same one,
        // since it is bound AsSingle.
        presenter = c.Resolve<Presenter>();
        Say("inject " + id);
    }
    // The ending tells whether Inject ran before Awake: without it the presenter is still null.
    void Awake() override { Say(std::string("awake ") + id + (presenter ? " with presenter" : " without")); }
    void Update() override {
        // Logged once per cell, however many frames follow.
        if (!updated) Say("update " + id);
        updated = true;
    }
    // Uses its presenter while the scene goes down: it must still exist.
    void OnDestroy() override {
        Say("destroy " + id + (presenter ? ", orders " + std::to_string(presenter->model->orders) : std::string()));
    }
    bool updated = false;
    static void Describe(TypeBuilder<Cell>& t) { t.Field("id", &Cell::id); }
};

struct RepairInstaller : Installer {
    Handle<View> view;
    void InstallBindings(DiContainer& c) override {
        Say("install");
        // Finds the view that already sits on the Window object; the container does not make one.
        c.Bind<View>().FromComponentInHierarchy();
        // NonLazy has the model made as soon as the installers have run, even though nothing has
        // asked for it yet.
        c.BindInterfacesAndSelfTo<Model, IDisposable>().AsSingle().NonLazy();
        // Without NonLazy the presenter waits for the first Resolve, which comes from a cell's
        // Inject. By then the model exists, so the presenter is the newer of the two and is
        // disposed first.
        c.BindInterfacesAndSelfTo<Presenter, IInitializable, ITickable, IDisposable>().AsSingle();
    }
    static void Describe(TypeBuilder<RepairInstaller>& t) { t.Field("view", &RepairInstaller::view); }
};

// Context first, so it goes first when the scene is destroyed.
constexpr const char* kRepairScene = R"({"objects": [
  {"id": 1, "name": "Context", "components": [
    {"type": "SceneContext", "fields": {"installers": [{"ref": 2}]}},
    {"id": 2, "type": "TestRepairInstaller"}]},
  {"id": 3, "name": "Window", "components": [{"type": "TestView"}]},
  {"id": 4, "name": "Cell", "components": [{"type": "TestCell", "fields": {"id": "a"}}]},
  {"id": 5, "name": "Hidden", "active": false, "components": [{"type": "TestCell", "fields": {"id": "hidden"}}]}]})";

// Gives each test a fresh world that knows the Repair scene and the ShopCell template. The test
// components are registered under the type names that the scene text uses, so the two sets of
// strings must match.
class SceneContextTest : public ::testing::Test {
protected:
    // Declared before the world so that it is destroyed after it.
    std::vector<std::string> log;
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    void SetUp() override {
        RegisterDiComponents();
        ComponentTypes::Register<View>("TestView");
        ComponentTypes::Register<Cell>("TestCell");
        ComponentTypes::Register<RepairInstaller>("TestRepairInstaller");
        hw.AddScene("Repair", kRepairScene);
        hw.AddFile("templates/ShopCell.json",
                   R"({"objects": [{"name": "ShopCell", "components": [{"type": "TestCell", "fields": {"id": "shop"}}]}]})");
        gLog = &log;
    }
    // Runs before the members are destroyed, so whatever the dying world reports is dropped.
    void TearDown() override { gLog = nullptr; }
    // Returns the lines since the last call and leaves the log empty, so each check sees only its
    // own stretch.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(SceneContextTest, InstallAndInjectBeforeAwakeInitializeBeforeStartDisposeBeforeDestroy) {
    ASSERT_TRUE(w.LoadScene("Repair", LoadSceneMode::Additive));
    // One frame is enough to reach Start, Update and the first tick.
    w.Frame(0.01);
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "install",
                          "model made",  // NonLazy, before anything is injected
                          "presenter made",  // first asked for by the first Inject
                          "inject a",
                          "inject hidden",  // inactive objects are injected too
                          "view awake",
                          "awake a with presenter",
                          "presenter init, view awake: yes",
                          "view start",
                          "update a",
                          "presenter tick",
                      }));
    Cell* hidden = nullptr;
    // The argument true includes inactive objects; the hidden cell is one.
    for (Cell* cell : w.FindObjectsOfType<Cell>(true))
        if (cell->id == "hidden") hidden = cell;
    ASSERT_TRUE(hidden);
    EXPECT_NE(hidden->presenter, nullptr);
    // Set by the presenter's Initialize through its handle, so the presenter was given the
    // Window's own view.
    EXPECT_TRUE(w.Find("Window")->GetComponent<View>()->shown);

    // The context is the first object to go, yet cell a can still read 3 orders through its
    // presenter, because the container is retired and not destroyed with the context. The hidden
    // cell never woke, so it logs no destroy line.
    ASSERT_TRUE(w.UnloadScene("Repair"));
    w.Frame(0.01);
    // Disposed newest first, then the scene's objects go; the presenter outlives them all.
    EXPECT_EQ(Take(), (std::vector<std::string>{"presenter dispose", "model dispose", "view destroy",
                                                "destroy a, orders 3"}));
}

TEST_F(SceneContextTest, CopiesMadeThroughTheContainerAreInjectedBeforeTheyWake) {
    w.LoadScene("Repair", LoadSceneMode::Additive);
    w.Frame(0.01);
    // Drops the lines of the load, leaving only what the copy causes.
    Take();
    DiContainer& c = DiSystem::Of(w).ContainerFor(w.GetSceneByName("Repair"));
    // The parent belongs to the Repair scene, and the copy is expected to land in that scene too.
    GameObject* copy = c.InstantiatePrefab("ShopCell", &w.Find("Window")->GetTransform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetScene(), w.GetSceneByName("Repair"));
    // There is no second "presenter made" line: the copy receives the presenter that the scene
    // already uses.
    EXPECT_EQ(Take(), (std::vector<std::string>{"inject shop", "awake shop with presenter"}));
    EXPECT_EQ(copy->GetComponent<Cell>()->presenter, c.Resolve<Presenter>());
}

// With no context there is no one to inject the cell, so it wakes with a null presenter and the
// lookup of the scene's context gives null.
TEST_F(SceneContextTest, SceneWithoutContextIsLeftAlone) {
    w.LoadSceneFromText(R"({"objects": [{"name": "Cell", "components": [{"type": "TestCell", "fields": {"id": "x"}}]}]})",
                        "Plain");
    EXPECT_EQ(Take(), (std::vector<std::string>{"awake x without"}));
    EXPECT_EQ(DiSystem::Of(w).ContextOf(w.GetSceneByName("Plain")), nullptr);
}

TEST_F(SceneContextTest, ProjectBindingsServeEveryScene) {
    struct Service final : IInitializable, IDisposable {
        void Initialize() override { Say("service init"); }
        void Dispose() override { Say("service dispose"); }
    };
    // Bound before the scene loads, on the container that each scene's container gets as its
    // parent.
    DiSystem::Of(w).ProjectContainer().BindInterfacesAndSelfTo<Service, IInitializable, IDisposable>().AsSingle();
    w.LoadScene("Repair", LoadSceneMode::Additive);
    w.Frame(0.01);
    DiContainer& scene = DiSystem::Of(w).ContainerFor(w.GetSceneByName("Repair"));
    // RepairInstaller does not bind Service, so the scene's container has to get it from the
    // project container. Equal pointers show that both hand out one shared object.
    EXPECT_EQ(scene.Resolve<Service>(), DiSystem::Of(w).ProjectContainer().Resolve<Service>());
    auto first = Take();
    // Counted, not compared as a whole, because the Repair scene's own lines are in the same list.
    EXPECT_EQ(std::count(first.begin(), first.end(), "service init"), 1);
    // A second scene load does not initialize the project's objects again.
    w.LoadSceneFromText(R"({"objects": []})", "Other");
    EXPECT_TRUE(Take().empty());
    // The log was emptied just above and still listens through both calls, so a second disposal,
    // by the quit or by the restart, would raise the count to 2.
    w.ApplicationQuit();
    hw.Restart();
    EXPECT_EQ(std::count(log.begin(), log.end(), "service dispose"), 1);
}

// Follows the path without a scene loader: activation runs Awake, which installs, and the next
// frame runs Start, which initializes. Between the two the context is installed but not yet
// initialized.
TEST_F(SceneContextTest, ContextAddedAtRunTimeInstallsWhenItWakes) {
    GameObject* holder = w.CreateObject("Context");
    // Kept inactive so that Awake waits until the installer list is filled; otherwise the context
    // would install with an empty list, and Install does its work only once.
    holder->SetActive(false);
    auto* installer = holder->AddComponent<RepairInstaller>();
    // The view must exist before the presenter is made, since its binding looks for one in the
    // scene.
    w.CreateObject("Window")->AddComponent<View>();
    Take();
    auto* context = holder->AddComponent<SceneContext>();
    context->installers.emplace_back(installer);
    holder->SetActive(true);
    EXPECT_TRUE(context->IsInstalled());
    EXPECT_FALSE(context->IsInitialized());
    w.Frame(0.01);
    EXPECT_TRUE(context->IsInitialized());
    EXPECT_NE(context->Container()->TryResolve<Presenter>(), nullptr);
}

TEST_F(SceneContextTest, MissingInstallerAndSecondContextAreErrors) {
    // Must exist before the load, because both errors are logged during it.
    LogCapture cap;
    // The null entry is reported by its index, 0, and skipped, so A still installs. B is a second
    // context in the same scene, which is the other error.
    w.LoadSceneFromText(R"({"objects": [
        {"name": "A", "components": [{"type": "SceneContext", "fields": {"installers": [null]}}]},
        {"name": "B", "components": [{"type": "SceneContext"}]}]})",
                        "Twice");
    EXPECT_TRUE(cap.ContainsError("installer 0 is missing"));
    EXPECT_TRUE(cap.ContainsError("has 2 scene contexts"));
}

}  // namespace
}  // namespace engine
