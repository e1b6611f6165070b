/*
 * Checks that the helpers change only the object's own flag, not what it inherits from its parent,
 * and that they accept null.
 */
#include "trade/containers/container_game_object_extenstion.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

TEST(ContainerGameObjectExtenstion, ShowAndHideSwitchTheObjectItselfAndIgnoreNone) {
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    engine::GameObject* screen = hw->CreateObject("Screen");
    engine::GameObject* panel = hw->CreateObject("Panel");
    panel->GetTransform().SetParent(&screen->GetTransform(), false);
    // With the parent off, ActiveSelf and ActiveInHierarchy give different answers once the panel
    // is shown.
    screen->SetActive(false);
    ContainerGameObjectExtenstion::Hide(panel);
    EXPECT_FALSE(panel->ActiveSelf());
    ContainerGameObjectExtenstion::Show(panel);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(panel->ActiveInHierarchy()) << "a hidden parent keeps it out of sight";
    // Nothing to compare here: the calls pass by returning without a crash.
    ContainerGameObjectExtenstion::Show(nullptr);
    ContainerGameObjectExtenstion::Hide(nullptr);
}

}  // namespace
}  // namespace game
