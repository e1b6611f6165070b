/*
 * Checks the badge aggregators with hand-driven sources: a test sets a source's wish, raises its
 * event or calls Select, and reads the badge or the recorded event calls. One source is a plain
 * object and the other a component, because only the component's end can be noticed by the
 * aggregator.
 */
#include "cars/repair/select_notif_check.hpp"

#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

class PlainSource final : public INotifCheck {
public:
    engine::Event<>& NotifCheck() override { return check; }
    bool IsNotif() const override { return notif; }
    void Set(bool value) {
        notif = value;
        check.Raise();
    }
    engine::Event<> check;
    bool notif = false;
};

/// A source that is a component, so it can be destroyed under the badge.
class ComponentSource final : public engine::Component, public INotifCheck {
public:
    engine::Event<>& NotifCheck() override { return check; }
    bool IsNotif() const override { return notif; }
    engine::Event<> check;
    bool notif = false;
};

class SelectNotifCheckTest : public ::testing::Test {
protected:
    // The badge object starts active, so a test sees a decision to hide it as a real change.
    SelectNotifCheckTest() {
        badge = w.CreateObject("Badge");
        check.notification = badge;
    }
    bool Shown() const { return badge->ActiveSelf(); }

    // The order matters: w is bound to the world inside hw, so hw must be declared before it.
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    engine::GameObject* badge = nullptr;
    SelectNotifCheck check;
};

TEST_F(SelectNotifCheckTest, TheBadgeShowsWhileAnySourceWantsIt) {
    PlainSource a, b;
    check.Subscribe(&a);
    check.Subscribe(&b);
    a.Set(false);
    EXPECT_FALSE(Shown());
    a.Set(true);
    EXPECT_TRUE(Shown());
    // b is lit before a goes dark, so the raise from a finds one wish left and the badge stays.
    b.Set(true);
    a.Set(false);
    EXPECT_TRUE(Shown()) << "b still wants it";
    b.Set(false);
    EXPECT_FALSE(Shown());
}

TEST_F(SelectNotifCheckTest, ARemovedSourceNoLongerCountsOrRaises) {
    PlainSource a;
    check.Subscribe(&a);
    a.Set(true);
    check.Remove(&a);
    EXPECT_EQ(check.SourceCount(), 0);
    check.Select();
    EXPECT_FALSE(Shown());
    // Lit by hand: with no sources left, a Select would hide it, so a badge still lit proves that
    // the raise from a went nowhere.
    badge->SetActive(true);
    a.Set(false);
    EXPECT_TRUE(Shown()) << "its raise no longer reaches the badge";
    check.Remove(&a);  // absent: nothing
}

TEST_F(SelectNotifCheckTest, TheLastFilterDecidesAndARefusalLeavesTheBadgeAlone) {
    PlainSource a, b;
    int asked = 0;
    check.Subscribe(&a, [&](engine::Object*) { ++asked; return false; });
    a.Set(true);
    EXPECT_TRUE(Shown()) << "a refused decision changes nothing (the badge starts shown)";
    check.Subscribe(&b, [&](engine::Object*) { ++asked; return true; });
    // The count restarts here, as the first raise already asked the first filter once.
    asked = 0;
    // The filters answer false, then true, so the decision goes ahead; no source wants the badge
    // and it is hidden.
    a.Set(false);
    EXPECT_EQ(asked, 2) << "every filter of the chain runs";
    EXPECT_FALSE(Shown()) << "the last filter lets it through";
}

TEST_F(SelectNotifCheckTest, ADestroyedComponentSourceIsSkipped) {
    engine::GameObject* go = w.CreateObject("Lift");
    auto* lift = go->AddComponent<ComponentSource>();
    PlainSource other;
    check.Subscribe(lift);
    check.Subscribe(&other);
    // Setting the field raises nothing, so Select is called by hand.
    lift->notif = true;
    check.Select();
    EXPECT_TRUE(Shown());
    w.Destroy(go);
    w.RunFrames(1);
    // The lift's last wish was true. If it were still asked, the badge would stay lit after this
    // raise.
    other.Set(false);
    EXPECT_FALSE(Shown()) << "the gone lift is not asked";
}

TEST(SelectNotifCheckEventTest, RaisesFalseFirstThenTrueOnceWhenWanted) {
    SelectNotifCheckEvent check;
    std::string calls;
    check.FalseNotification.AddListener([&] { calls += "F"; });
    check.TrueNotification.AddListener([&] { calls += "T"; });
    PlainSource a, b;
    check.Subscribe(&a);
    check.Subscribe(&b);
    // Both wishes are set without a raise, so the single Select below accounts for the whole
    // record.
    a.notif = b.notif = true;
    check.Select();
    EXPECT_EQ(calls, "FT") << "true once, however many sources want it";
    calls.clear();
    // b still wants the badge, so both events come again; once b gives up too, only the false one
    // does.
    a.Set(false);
    EXPECT_EQ(calls, "FT");
    calls.clear();
    b.Set(false);
    EXPECT_EQ(calls, "F");
}

}  // namespace
}  // namespace game
