/*
 * Checks which listeners a raise reaches and what a removal takes away. Most tests let listeners
 * write to a log or counter, change the list, raise again and compare. The later ones cover
 * subscriptions whose event dies or moves, and a static event emptied by a statics reset.
 */
#include "engine/event/event.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/statics.hpp"
#include "engine/event/static_event.hpp"

namespace engine {
namespace {

struct Listener : Lifetime {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void On(int v) { log->push_back(name + std::to_string(v)); }
    // Ends the lifetime while the object itself still exists, so a listener called by mistake
    // would show up in the log.
    void Kill() { EndLifetime(); }
};

TEST(Event, ListenersRunInOrderAndDuplicatesEachRun) {
    std::vector<std::string> log;
    Listener a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    Event<int> ev;
    ev.Add(&a, &Listener::On);
    ev.Add(&b, &Listener::On);
    ev.Add(&a, &Listener::On);
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(Event, RemoveTakesOneOccurrenceAndAbsentIsNoOp) {
    std::vector<std::string> log;
    Listener a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    Event<int> ev;
    ev.Remove(&a, &Listener::On);  // absent
    ev.Add(&a, &Listener::On);
    ev.Add(&b, &Listener::On);
    ev.Add(&a, &Listener::On);
    // Takes the a at index 2 and leaves a, b. Taking the first one would leave b, a and log b2
    // before a2.
    ev.Remove(&a, &Listener::On);
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
    ev.Remove(&a, &Listener::On);
    ev.Remove(&a, &Listener::On);
    log.clear();
    ev.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
}

TEST(Event, RaiseRunsOverItsSnapshot) {
    Event<> ev;
    std::vector<int> calls;
    // Declared ahead of the lambda, which captures it by reference: the id is known only once Add
    // returns.
    ListenerId self;
    self = ev.Add([&] {
        calls.push_back(1);
        ev.Remove(self);                          // unsubscribes itself
        ev.Add([&] { calls.push_back(3); });      // added: runs from the next raise
    });
    ev.Add([&] { calls.push_back(2); });
    ev.Raise();
    // Both changes went into new copies of the list, so this raise still reached 2 and did not see
    // 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST(Event, ListenerOfEndedLifetimeIsSkipped) {
    std::vector<std::string> log;
    Listener a;
    a.log = &log;
    a.name = "a";
    Event<int> ev;
    ev.Add(&a, &Listener::On);
    a.Kill();
    ev.Raise(1);
    EXPECT_TRUE(log.empty());
}

TEST(Event, ClearRemovesAllAndSubscriptionRemovesOnScopeExit) {
    Event<> ev;
    int n = 0;
    {
        Subscription s(ev, ev.Add([&] { ++n; }));
        ev.Raise();
    }
    ev.Raise();
    EXPECT_EQ(n, 1);
    ev.Add([&] { ++n; });
    ev.Clear();
    ev.Raise();
    EXPECT_EQ(n, 1);
}

TEST(Subscription, OutlivingItsEventIsHarmless) {
    Subscription s;
    {
        auto ev = std::make_unique<Event<int>>();
        s = ev->Subscribe([](int) {});
        EXPECT_EQ(ev->Count(), 1);
    }
    // Still true although the event is gone, since the subscription keeps its removal function
    // until Reset.
    EXPECT_TRUE(s);
    s.Reset();  // the event is gone: nothing to remove, nothing touched
    EXPECT_FALSE(s);
}

TEST(Subscription, RemovesItsOwnListenerOnceAndFollowsAMovedEvent) {
    std::vector<int> seen;
    Event<int> first;
    Subscription s = first.Subscribe([&](int v) { seen.push_back(v); });
    first.Add([&](int v) { seen.push_back(-v); });  // a hand-made listener stays
    // The listener list moves as a whole and the subscription points to it weakly, so Reset now
    // removes from moved, while first starts again with an empty list.
    Event<int> moved = std::move(first);
    s.Reset();
    s.Reset();
    EXPECT_EQ(moved.Count(), 1);
    EXPECT_EQ(first.Count(), 0);
    moved.Raise(4);
    EXPECT_EQ(seen, (std::vector<int>{-4}));
}

TEST(StaticEvent, AStaticsResetClearsItsListeners) {
    // Static because the registered reset keeps a pointer to the event, which therefore has to
    // outlive this test.
    static StaticEvent<int> ev;
    int calls = 0;
    ev.Add([&](int) { ++calls; });
    Subscription held = ev.Subscribe([&](int) { ++calls; });
    ev.Raise(1);
    EXPECT_EQ(calls, 2);
    Statics::ResetAll();
    EXPECT_TRUE(ev.Empty());
    ev.Raise(2);
    EXPECT_EQ(calls, 2);
    held.Reset();  // its listener went with the reset: a no-op
    EXPECT_TRUE(ev.Empty());
}

}  // namespace
}  // namespace engine
