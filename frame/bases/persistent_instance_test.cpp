/*
 * Tests the claim rules with a minimal component whose Awake records whether its claim succeeded.
 * The instance slot is one per type and shared by all worlds, so the tests vary which world is
 * current and whether the earlier holder is live, dead or about to be destroyed.
 */
#include "frame/bases/persistent_instance.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

class Radio final : public PersistentInstance<Radio> {
public:
    void Awake() override {
        if (!ClaimInstance()) return;
        claimed = true;
    }
    bool claimed = false;
};

class PersistentInstanceTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
};

TEST_F(PersistentInstanceTest, ALaterCopyInTheSameWorldDestroysItselfAndTheFirstSurvivesLoads) {
    hw.AddScene("Other", R"({"objects":[]})");
    Radio* first = w.CreateObject("first")->AddComponent<Radio>();
    Radio* second = w.CreateObject("second")->AddComponent<Radio>();
    EXPECT_TRUE(first->claimed);
    EXPECT_FALSE(second->claimed);
    EXPECT_TRUE(first->IsLiveInstance());
    EXPECT_FALSE(second->IsLiveInstance());
    // Awake only requests the destruction; the object is gone after a frame has run.
    w.Frame(0.1);
    EXPECT_EQ(w.Find("second"), nullptr);
    ASSERT_TRUE(w.LoadScene("Other"));
    w.RunFrames(2);
    EXPECT_EQ(Radio::Instance(), first);
    EXPECT_EQ(Radio::InstanceIn(w), first);
}

TEST_F(PersistentInstanceTest, AnInstanceOfAnotherOrADeadWorldDoesNotCount) {
    Radio* old = w.CreateObject("radio")->AddComponent<Radio>();
    ASSERT_EQ(Radio::Instance(), old);
    {
        engine::World other;  // the newest world is the current one
        EXPECT_EQ(Radio::Instance(), nullptr);
        EXPECT_EQ(Radio::InstanceIn(other), nullptr);
        // This claim overwrites the shared slot, although the fixture's world still has its own
        // radio.
        Radio* mine = other.CreateObject("radio")->AddComponent<Radio>();
        EXPECT_TRUE(mine->claimed);
        EXPECT_EQ(Radio::Instance(), mine);
    }
    engine::World& next = hw.Restart();
    // The slot last pointed at the radio of `other`, which died with that world, so its handle now
    // reads null.
    EXPECT_EQ(Radio::Instance(), nullptr);
    Radio* fresh = next.CreateObject("radio")->AddComponent<Radio>();
    EXPECT_TRUE(fresh->claimed);
    EXPECT_EQ(Radio::Instance(), fresh);
}

TEST_F(PersistentInstanceTest, AnInstanceBeingDestroyedIsReplacedByTheNextCopy) {
    Radio* first = w.CreateObject("first")->AddComponent<Radio>();
    // Leaves `first` pending, not yet removed, which is the state ClaimInstance must treat as
    // replaceable.
    w.Destroy(&first->GetGameObject());
    Radio* next = w.CreateObject("next")->AddComponent<Radio>();
    EXPECT_TRUE(next->claimed);
    // Finishes the removal of `first`, which must not take the new instance with it.
    w.Frame(0.1);
    EXPECT_EQ(Radio::Instance(), next);
    EXPECT_NE(w.Find("next"), nullptr);
}

}  // namespace
}  // namespace game
