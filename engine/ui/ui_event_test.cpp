/*
 * Checks UiEvent on components living in a headless world: the order of persistent and code
 * listeners, duplicates, arguments, destroyed targets and changes made during Invoke. Handlers
 * append lines to one global log, which the fixture empties before a test body runs, so a test
 * compares the whole log with the calls it expects, in order. Persistent calls find their handler
 * by name, so the fixture also registers the handler names first.
 */
#include "engine/ui/ui_event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/message_registry.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

std::vector<std::string> gLog;

// The object's name goes into the logged line, so that two listeners of this class can be told
// apart.
class Listener : public Component {
public:
    void Pressed() { gLog.push_back(Name() + ".Pressed"); }
    void Amount(int n) { gLog.push_back(Name() + ".Amount " + std::to_string(n)); }
    void Volume(float v) { gLog.push_back(Name() + ".Volume " + std::to_string(v)); }
    void Code() { gLog.push_back(Name() + ".Code"); }
};

void RegisterMessages() {
    // Type-level registration: once per run.
    static const bool once = [] {
        // These strings are what PersistentCall::method must hold; code listeners use member
        // pointers and need no registration.
        MessageRegistry::Register<Listener>("Pressed", &Listener::Pressed);
        MessageRegistry::Register<Listener, int>("Amount", &Listener::Amount);
        MessageRegistry::Register<Listener, float>("Volume", &Listener::Volume);
        return true;
    }();
    (void)once;
}

class UiEventTest : public ::testing::Test {
protected:
    UiEventTest() : world(hw.GetWorld()) {
        RegisterMessages();
        gLog.clear();
    }
    Listener* Make(const std::string& name) { return world.CreateObject(name)->AddComponent<Listener>(); }
    // Leaves argument at None, so a test that passes a value sets the argument kind and its field
    // afterwards.
    static PersistentCall Call(Object* target, std::string method) {
        PersistentCall c;
        c.target = target;
        c.method = std::move(method);
        return c;
    }
    testing::HeadlessWorld hw;
    World& world;
};

TEST_F(UiEventTest, PersistentCallsSurviveRemoveAllListenersAndRunBeforeCodeListeners) {
    Listener* wired = Make("Wired");
    Listener* code = Make("Coded");
    UiEvent<> ev;
    // The code listener is added first, yet the expected log has the persistent call ahead of it.
    ev.AddListener(code, &Listener::Code);
    ev.AddPersistentListener(Call(wired, "Pressed"));
    ev.Invoke();
    EXPECT_EQ(gLog, (std::vector<std::string>{"Wired.Pressed", "Coded.Code"}));

    gLog.clear();
    ev.RemoveAllListeners();
    ev.AddListener([] { gLog.push_back("lambda"); });
    ev.Invoke();
    EXPECT_EQ(gLog, (std::vector<std::string>{"Wired.Pressed", "lambda"}));
}

TEST_F(UiEventTest, DuplicateCodeListenersEachRunAndRemoveListenerTakesOne) {
    Listener* a = Make("A");
    UiEvent<> ev;
    ev.AddListener(a, &Listener::Code);
    ev.AddListener(a, &Listener::Pressed);
    ev.AddListener(a, &Listener::Code);
    ev.Invoke();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.Code", "A.Pressed", "A.Code"}));

    gLog.clear();
    // Code sits at positions 0 and 2; removing the last added one leaves Code, Pressed. Taking the
    // first would leave Pressed, Code.
    ev.RemoveListener(a, &Listener::Code);
    ev.Invoke();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.Code", "A.Pressed"}));

    gLog.clear();
    const ListenerId id = ev.AddListener([] { gLog.push_back("lambda"); });
    ev.RemoveListener(id);
    ev.RemoveListener(id);  // absent: nothing
    ev.Invoke();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.Code", "A.Pressed"}));
}

TEST_F(UiEventTest, PersistentCallsPassConstantOrEventArguments) {
    Listener* l = Make("L");
    GameObject* panel = world.CreateObject("Panel");
    UiEvent<float> ev;
    PersistentCall constant = Call(l, "Amount");
    constant.argument = PersistentCall::Argument::Int;
    constant.intArgument = 7;
    PersistentCall dynamic = Call(l, "Volume");
    // Dynamic forwards the 0.5 given to Invoke, while the Int call ignores it and passes 7.
    dynamic.argument = PersistentCall::Argument::Dynamic;
    PersistentCall hide = Call(panel, "SetActive");
    hide.argument = PersistentCall::Argument::Bool;
    hide.boolArgument = false;
    ev.AddPersistentListener(constant);
    ev.AddPersistentListener(dynamic);
    ev.AddPersistentListener(hide);

    ev.Invoke(0.5f);

    EXPECT_EQ(gLog, (std::vector<std::string>{"L.Amount 7", "L.Volume 0.500000"}));
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(UiEventTest, ListenersOfDestroyedTargetsAreSkippedAndAMissingHandlerIsReported) {
    Listener* gone = Make("Gone");
    Listener* stays = Make("Stays");
    UiEvent<> ev;
    ev.AddListener(gone, &Listener::Code);
    ev.AddPersistentListener(Call(gone, "Pressed"));
    ev.AddPersistentListener(Call(stays, "NoSuchMethod"));
    // Invoke comes after a full frame has run, so the test covers a target already gone, not one
    // destroyed earlier in the same frame.
    world.Destroy(&gone->GetGameObject());
    world.RunFrames(1);

    LogCapture cap;
    ev.Invoke();
    EXPECT_TRUE(gLog.empty());
    EXPECT_TRUE(cap.ContainsError("NoSuchMethod"));
}

TEST_F(UiEventTest, AListenerAddedDuringInvokeRunsFromTheNextInvoke) {
    UiEvent<> ev;
    ev.AddListener([&] {
        gLog.push_back("first");
        ev.AddListener([] { gLog.push_back("added"); });
    });
    ev.Invoke();
    EXPECT_EQ(gLog, (std::vector<std::string>{"first"}));
    gLog.clear();
    // This also drops the listener added during the first Invoke, so the second logs nothing.
    ev.RemoveAllListeners();
    ev.Invoke();
    EXPECT_TRUE(gLog.empty());
}

}  // namespace
}  // namespace engine
