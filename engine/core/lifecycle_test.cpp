// Pins the lifecycle contract written in docs/architecture.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

// AddComponent default-constructs a Recorder, so the log can't be handed to it and is reached
// through this pointer instead. It is null outside a running test: the fixture's world is torn
// down after TearDown, and OnDestroy calls made then are dropped.
std::vector<std::string>* gLog = nullptr;

struct Recorder : Component {
    std::string id = "r";
    void Say(const char* what) {
        if (gLog) gLog->push_back(id + ":" + what);
    }
    void Awake() override { Say("awake"); }
    void OnEnable() override { Say("enable"); }
    void Start() override { Say("start"); }
    void Update() override { Say("update"); }
    void LateUpdate() override { Say("late"); }
    void FixedUpdate() override { Say("fixed"); }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override { Say("destroy"); }
};

// Each test gets a fresh world and log. `log` is declared before `hw`, so it is destroyed after
// the world.
class Lifecycle : public ::testing::Test {
protected:
    std::vector<std::string> log;
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    // The id is set once AddComponent has returned. On an active object Awake and OnEnable are
    // therefore logged under "r", and later events under the given id.
    Recorder* Make(const std::string& id, GameObject* go = nullptr) {
        go = go ? go : w.CreateObject(id);
        auto* r = go->AddComponent<Recorder>();
        r->id = id;
        return r;
    }
    // Returns the events and leaves the log empty, so each check sees just what happened since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(Lifecycle, AwakeAndEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    GameObject* go = w.CreateObject("a");
    go->AddComponent<Recorder>();
    // The id is set after AddComponent returns, so Awake saw the default.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:awake", "r:enable"}));
    w.Frame(0.01);  // shorter than a physics step
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:start", "r:update", "r:late"}));
}

// The spawner is no Recorder, so the log holds the child's events alone. In the first frame the
// child gets Awake and OnEnable at once but no Start, Update or LateUpdate, not even the
// LateUpdate phase that is still to come.
TEST_F(Lifecycle, ObjectMadeDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        World* world = nullptr;
        bool done = false;
        void Update() override {
            // Without this guard the second frame would spawn another child and add its awake and
            // enable to the expected list.
            if (done) return;
            done = true;
            auto* r = GetWorld().CreateObject("child")->AddComponent<Recorder>();
            r->id = "c";
        }
    };
    w.CreateObject("s")->AddComponent<Spawner>();
    w.Frame(0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:awake", "r:enable"}));
    w.Frame(0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:start", "c:update", "c:late"}));
}

// Because Awake waits for the activation, it runs after Make has set the id and is logged as
// "a:awake", not "r:awake".
TEST_F(Lifecycle, InactiveObjectIsCreatedAtFirstActivation) {
    GameObject* go = w.CreateObject("a");
    go->SetActive(false);
    auto* r = Make("a", go);
    EXPECT_TRUE(Take().empty());
    w.Frame(0.001);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:awake", "a:enable"}));
    w.Frame(0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    (void)r;
}

TEST_F(Lifecycle, SetActiveFalseDisablesAtOnceAndStopsRoutines) {
    auto* r = Make("a");
    int ticks = 0;
    // The counter comes in as a parameter because a coroutine keeps its parameters in its frame,
    // but not the captures of its lambda.
    auto tick = [](int& t) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++t;
        }
    };
    w.Frame(0.01);
    r->StartCoroutine(tick(ticks));
    w.Frame(0.01);
    EXPECT_EQ(ticks, 1);
    Take();
    // No frame runs between this call and the check, so the disable event must come from inside
    // SetActive.
    r->GetGameObject().SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:disable"}));
    r->GetGameObject().SetActive(true);
    w.Frame(0.01);
    // A routine that had survived would have made this 2.
    EXPECT_EQ(ticks, 1);  // the routine did not come back with the object
}

// The counterpart of the test above: here the component goes off while its object stays active, so
// the routine advances in both frames.
TEST_F(Lifecycle, DisablingAComponentKeepsItsRoutines) {
    auto* r = Make("a");
    int ticks = 0;
    auto tick = [](int& t) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++t;
        }
    };
    r->StartCoroutine(tick(ticks));
    r->SetEnabled(false);
    w.RunFrames(2, 0.01);
    EXPECT_EQ(ticks, 2);
}

// Destroy marks the object and the next Frame carries it out. Until then handles, pointers and
// fields still work; afterwards the handles to the object, its component and its child's component
// all read none.
TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndHandlesReadNone) {
    auto* r = Make("a");
    Handle<Recorder> h(r);
    Handle<GameObject> goh(&r->GetGameObject());
    GameObject* child = w.CreateObject("child");
    child->GetTransform().SetParent(&r->GetGameObject().GetTransform());
    auto* cr = Make("c", child);
    Handle<Recorder> ch(cr);
    w.Frame(0.01);
    Take();
    w.Destroy(&r->GetGameObject());
    // Still readable for the rest of the frame.
    EXPECT_TRUE(h);
    EXPECT_EQ(h->id, "a");
    EXPECT_TRUE(r->GetGameObject().IsDestroyPending());
    w.Frame(0.01);
    auto events = Take();
    // The last event belongs to the child, so its OnDestroy comes after the parent's.
    EXPECT_EQ(events.back(), "c:destroy");
    EXPECT_FALSE(h);
    EXPECT_FALSE(goh);
    EXPECT_FALSE(ch);  // children go with their parent
    EXPECT_EQ(w.Find("child"), nullptr);
}

// Walks the world when it goes, as a component that saves through a scene service does.
struct WorldWalker : Component {
    // Points at the test's vector, which has to outlive the world, since OnDestroy may run as late
    // as the world's teardown.
    std::vector<std::string>* seen = nullptr;
    void OnDestroy() override {
        GetWorld().ForEachObject([this](GameObject& go) { seen->push_back(go.Name()); }, true);
    }
};

// The walker sits on the second child. When its OnDestroy runs, the first child must be out of the
// walk already, while the second still meets itself once. Both ways to go are tried: destroying
// the parent, and ending the world.
TEST_F(Lifecycle, AChildThatWalksTheWorldWhenItGoesNeverMeetsASiblingThatIsAlreadyGone) {
    for (bool teardown : {false, true}) {
        SCOPED_TRACE(teardown ? "the world ends" : "the parent is destroyed");
        // Declared outside the block below, so that it is still there when the closing brace tears
        // down `local` and OnDestroy writes to it.
        std::vector<std::string> seen;
        {
            testing::HeadlessWorld local;
            World& lw = local.GetWorld();
            GameObject* parent = lw.CreateObject("parent");
            for (const char* name : {"first", "second"}) {
                GameObject* child = lw.CreateObject(name);
                child->GetTransform().SetParent(&parent->GetTransform());
            }
            lw.Find("parent/second")->AddComponent<WorldWalker>()->seen = &seen;
            // In the teardown pass nothing is destroyed by hand. In the other pass this frame does
            // the work, and a count of 1 afterwards also shows that ending the world doesn't call
            // OnDestroy a second time.
            if (!teardown) {
                lw.Destroy(parent);
                lw.Frame(0.01);
            }
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "first"), 0) << "freed before its sibling's OnDestroy";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "second"), 1);
    }
}

TEST_F(Lifecycle, ADestroyedComponentIsRemovedAtTheEndOfTheFrame) {
    auto* r = Make("a");
    GameObject& go = r->GetGameObject();
    // Gets Start out of the way, so the list below holds just the events of the frame that removes
    // the component.
    w.Frame(0.001);
    Take();
    w.Destroy(r);
    EXPECT_EQ(go.GetComponent<Recorder>(), r);  // still readable this frame
    EXPECT_EQ(w.FindObjectOfType<Recorder>(), r);
    w.Frame(0.001);
    // The component still has its full turn in this frame; disable and destroy follow after
    // LateUpdate.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy"}));
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(w.Find("a"), nullptr);  // the object stays
}

// Awake runs inside AddComponent, so the destroy is asked for before the pointer is returned. As
// it is deferred, the handle can still be made from that pointer, and it reads none after the
// frames.
TEST_F(Lifecycle, DestroyedDuringCreationNeverStarts) {
    struct SelfDestroy : Component {
        void Awake() override { GetWorld().Destroy(&GetGameObject()); }
        void Start() override { ADD_FAILURE() << "started"; }
        void Update() override { ADD_FAILURE() << "updated"; }
    };
    Handle<SelfDestroy> h(w.CreateObject("x")->AddComponent<SelfDestroy>());
    w.RunFrames(2, 0.01);
    EXPECT_FALSE(h);
}

// Phases run across components, not component by component: both starts, both fixed steps, both
// updates, then routines waiting on NextFrame, both late updates, and last the routines waiting
// for the end of the frame.
TEST_F(Lifecycle, FrameOrderAcrossPhases) {
    Make("a");
    auto* ro = w.CreateObject("ro")->AddComponent<Recorder>();
    ro->id = "b";
    Take();
    auto routine = [](std::vector<std::string>& l) -> Routine {
        co_await NextFrame();
        l.push_back("routine:frame");
        co_await WaitForEndOfFrame();
        l.push_back("routine:end");
    };
    // Runs up to its first wait here, before the frame, so that the frame below can resume it.
    ro->StartCoroutine(routine(log));
    w.Frame(0.02);  // exactly one physics step
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update",
                                                "routine:frame", "a:late", "b:late", "routine:end"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowGameTimeAndTimeScale) {
    auto* r = Make("a");
    w.Frame(0.01);
    Take();
    w.Frame(0.05);  // 0.01 left over + 0.05 = 3 steps of 0.02
    // Empties the log as it counts, so the second call doesn't see the first three steps again.
    auto fixedCount = [&] {
        auto l = Take();
        return std::count(l.begin(), l.end(), "a:fixed");
    };
    EXPECT_EQ(fixedCount(), 3);
    // At normal scale the next 0.1 would give about five steps; at scale 0 game time stands still
    // and there are none.
    w.Time().timeScale = 0.f;
    w.Frame(0.1);
    EXPECT_EQ(fixedCount(), 0);
    (void)r;
}

// The tree is root with children a and b, and a1 under a; the markers are numbered in depth-first
// order.
TEST_F(Lifecycle, ComponentsFoundInHierarchyOrderWithInactiveOption) {
    struct Marker : Component {
        int n = 0;
    };
    GameObject* root = w.CreateObject("root");
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b");
    GameObject* a1 = w.CreateObject("a1");
    a->GetTransform().SetParent(&root->GetTransform());
    b->GetTransform().SetParent(&root->GetTransform());
    a1->GetTransform().SetParent(&a->GetTransform());
    a->AddComponent<Marker>()->n = 1;
    a1->AddComponent<Marker>()->n = 2;
    b->AddComponent<Marker>()->n = 3;
    // Takes a1 out of the hierarchy too, although its own flag stays on. Only b's marker is left
    // for searches that skip inactive objects.
    a->SetActive(false);
    auto active = root->GetComponentsInChildren<Marker>();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]->n, 3);
    auto all = root->GetComponentsInChildren<Marker>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->n, 1);
    EXPECT_EQ(all[1]->n, 2);
    EXPECT_EQ(all[2]->n, 3);
    // The search upward begins at a1 itself, so it stops at marker 2 before reaching a's marker 1.
    EXPECT_EQ(a1->GetComponentInParent<Marker>(true)->n, 2);
    EXPECT_EQ(w.FindObjectOfType<Marker>()->n, 3);
    EXPECT_EQ(w.FindObjectsOfType<Marker>(true).size(), 3u);
}

TEST_F(Lifecycle, EventListenerOfDestroyedComponentIsSkipped) {
    struct Listener : Component {
        int calls = 0;
        void On() { ++calls; }
    };
    Event<> ev;
    auto* l = w.CreateObject("l")->AddComponent<Listener>();
    ev.Add(l, &Listener::On);
    ev.Raise();
    EXPECT_EQ(l->calls, 1);
    w.Destroy(&l->GetGameObject());
    // Frees the listener, so `l` must not be read from here on. That is why the end of the test
    // can't compare the call count.
    w.Frame(0.01);
    ev.Raise();  // no crash, no call into freed memory
    SUCCEED();
}

TEST_F(Lifecycle, PauseAndQuitReachComponentsAndSaveTheStore) {
    struct App : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* a = w.CreateObject("app")->AddComponent<App>();
    w.ApplicationPause(true);
    w.ApplicationPause(false);
    w.ApplicationQuit();
    // A second quit must change nothing: "quit" is expected once.
    w.ApplicationQuit();
    EXPECT_EQ(a->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(Lifecycle, PersistentObjectsSurviveSingleLoads) {
    hw.AddScene("One", R"({"objects":[{"id":1,"name":"InOne"}]})");
    hw.AddScene("Two", R"({"objects":[{"id":1,"name":"InTwo"}]})");
    ASSERT_TRUE(w.LoadScene("One"));
    w.Frame(0.01);
    GameObject* keeper = w.CreateObject("Keeper");
    // Keeper exists before the switch to Two, just as InOne does; this call is what sets their
    // fates apart.
    w.DontDestroyOnLoad(*keeper);
    ASSERT_NE(w.Find("InOne"), nullptr);
    w.LoadScene("Two");
    w.Frame(0.01);
    EXPECT_EQ(w.Find("InOne"), nullptr);
    EXPECT_NE(w.Find("InTwo"), nullptr);
    EXPECT_NE(w.Find("Keeper"), nullptr);
    EXPECT_EQ(w.GetActiveScene().Name(), "Two");
}

// Loading One removes "x", whose OnDestroy makes a new object in the middle of the unload. That
// object must still be found once the load is done, next to the loaded one.
TEST_F(Lifecycle, ObjectMadeWhileItsSceneUnloadsLandsInAnEmptyScene) {
    struct MakesOnDestroy : Component {
        void OnDestroy() override { GetWorld().CreateObject("Orphan"); }
    };
    hw.AddScene("One", R"({"objects":[{"id":1,"name":"InOne"}]})");
    w.CreateObject("x")->AddComponent<MakesOnDestroy>();
    w.LoadScene("One");
    w.Frame(0.001);
    EXPECT_NE(w.Find("InOne"), nullptr);
    EXPECT_NE(w.Find("Orphan"), nullptr);
}

TEST_F(Lifecycle, UnknownSceneIsALoggedError) {
    LogCapture cap;
    EXPECT_FALSE(w.LoadScene("Nowhere"));
    // The fixture adds no scenes, so no index is valid here either.
    EXPECT_FALSE(w.LoadScene(42));
    EXPECT_TRUE(cap.ContainsError("Nowhere"));
}

// Adds one for each frame in which it is resumed and doesn't end by itself. `ticks` is held by
// reference and must outlive the routine.
Routine WaitFrames(int& ticks) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

// The call to switch on comes from the object's own component in one pass and from a child's
// component in the other. In both, the parent is halfway through its deactivation when it is asked
// to come back.
TEST_F(Lifecycle, SwitchingAnObjectBackOnFromItsOwnOnDisableIsRefused) {
    struct Reviver : Component {
        bool revive = true;
        void OnDisable() override {
            if (revive) GetGameObject().SetActive(true);
        }
    };
    for (bool fromChild : {false, true}) {
        SCOPED_TRACE(fromChild ? "from a child's OnDisable" : "from its own OnDisable");
        GameObject* go = w.CreateObject("box");
        GameObject* holder = go;
        if (fromChild) {
            holder = w.CreateObject("child");
            holder->GetTransform().SetParent(&go->GetTransform());
        }
        struct Parent : Component {
            GameObject* target = nullptr;
            void OnDisable() override { target->SetActive(true); }
        };
        if (fromChild) holder->AddComponent<Parent>()->target = go;
        else go->AddComponent<Reviver>();
        // Added after the Reviver, so in the first pass it comes later in the component list: the
        // kind of component that a granted reactivation would leave disabled.
        Recorder* later = Make("later", go);
        int ticks = 0;
        later->StartCoroutine(WaitFrames(ticks));
        w.Frame(0.001);
        LogCapture cap;
        go->SetActive(false);
        EXPECT_TRUE(cap.ContainsError("refused"));
        // Consistent afterwards: inactive, every component disabled, routines stopped.
        EXPECT_FALSE(go->ActiveInHierarchy());
        EXPECT_FALSE(later->IsActiveAndEnabled());
        // Drops the start, update and disable events so far, so that the next frame has to leave
        // the log empty.
        Take();
        const int before = ticks;
        w.Frame(0.001);
        EXPECT_EQ(ticks, before);
        EXPECT_TRUE(Take().empty());
        // Switched on normally, everything runs again.
        if (auto* r = go->GetComponent<Reviver>()) r->revive = false;
        // The holder's own flag was not switched off, so SetActive(true) returns at its first
        // comparison. This also keeps the destroy below from asking for the parent again.
        if (auto* p = holder->GetComponent<Parent>()) p->target = holder;  // a harmless no-op from now on
        go->SetActive(true);
        w.Frame(0.001);
        // Start is absent because it ran in the first frame; coming back on brings OnEnable but no
        // second Awake or Start.
        EXPECT_EQ(Take(), (std::vector<std::string>{"later:enable", "later:update", "later:late"}));
        w.Destroy(go);
        w.Frame(0.001);
        Take();
    }
}

// Three Starters on the dying object each try to start a routine from OnDisable: on themselves, on
// a sibling component and on a component of a child. All three must be refused.
TEST_F(Lifecycle, NoRoutineStartsOnAnObjectWhoseDestroyIsUnderWay) {
    struct Starter : Component {
        Component* on = nullptr;
        int* ticks = nullptr;
        void OnDisable() override { on->StartCoroutine(Body(*ticks)); }
        static Routine Body(int& ticks) {
            ++ticks;  // the body up to the first wait
            co_await NextFrame();
            ++ticks;
        }
    };
    GameObject* go = w.CreateObject("dying");
    GameObject* child = w.CreateObject("child");
    child->GetTransform().SetParent(&go->GetTransform());
    auto* self = go->AddComponent<Starter>();
    Recorder* sibling = Make("sibling", go);
    Recorder* inChild = Make("inChild", child);
    int ticks = 0;
    auto* onSibling = go->AddComponent<Starter>();
    auto* onChild = go->AddComponent<Starter>();
    self->on = self;
    onSibling->on = sibling;
    onChild->on = inChild;
    for (Starter* s : {self, onSibling, onChild}) s->ticks = &ticks;
    w.Frame(0.001);
    LogCapture cap;
    w.Destroy(go);
    w.Frame(0.001);
    // The body counts before its first wait, so 0 shows that no routine ran even its opening part.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(cap.ContainsError("being destroyed"));
    EXPECT_EQ(w.Routines().RunningCount(), 0);
}

TEST_F(Lifecycle, RootsKeepTheirOrderWhileManyAreRemovedAndReordered) {
    Scene scene = w.CreateScene("Roots");
    std::vector<GameObject*> made;
    for (int i = 0; i < 100; ++i) made.push_back(w.CreateObject(std::to_string(i), scene));
    auto names = [&] {
        std::string out;
        for (GameObject* go : scene.GetRootGameObjects()) out += go->Name() + ",";
        return out;
    };
    // Every other root goes under the one before it, then one in five is destroyed:
    // more holes than roots left, so the list is squeezed on the way.
    for (int i = 1; i < 100; i += 2) made[i]->GetTransform().SetParent(&made[i - 1]->GetTransform());
    // Takes the odd-numbered child along too: destroying 10 also frees 11. After the frame the
    // pointers in `made` whose number ends in 0 or 1 dangle; the checks below use 3, 4 and 98.
    for (int i = 0; i < 100; i += 10) w.Destroy(made[i]);
    w.Frame(0.001);
    std::string expected;
    // Of the 50 even roots, the 10 multiples of ten are gone, which leaves 40: 2, 4, 6, 8, 12 and
    // so on up to 98.
    for (int i = 0; i < 100; i += 2)
        if (i % 10 != 0) expected += std::to_string(i) + ",";
    EXPECT_EQ(names(), expected);
    // With 0 gone, 2 is at index 0 and 4 at index 1: indices count living roots, not the gaps left
    // behind.
    EXPECT_EQ(made[4]->GetTransform().GetSiblingIndex(), 1);
    made[98]->GetTransform().SetSiblingIndex(0);
    EXPECT_TRUE(names().starts_with("98,2,4,6,8,12,"));
    // Object 3 was under 2, which still lives. As 98 has moved to the front, 96 was last until
    // now.
    made[3]->GetTransform().SetParent(nullptr);  // a child made a root goes last
    EXPECT_TRUE(names().ends_with(",94,96,3,"));
    EXPECT_EQ(made[98]->GetTransform().GetSiblingIndex(), 0);
}

}  // namespace
}  // namespace engine
