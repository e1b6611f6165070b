// The shipped garage while a repair visit is open: its order windows, its
// in-game interface and the walking player are out of the way, and the close
// brings back what was there.
#include <gtest/gtest.h>

#include <string>

#include "driving/player/first_person_player.hpp"
#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/register/engine_components.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/wallet/ui_manager.hpp"
#include "orders/testing/garage_fixture.hpp"

namespace game {
namespace {

// Loads the shipped garage and brings it to an open repair visit. Engine components are registered
// in the constructor for the first load; the test registers them again after each teardown.
class GarageVisit : public testing::GarageTest {
protected:
    GarageVisit() : GarageTest(false) { engine::RegisterEngineComponents(); }

    void LoadShippedGarage() {
        // The preferences and the screen size are set before the load, so the scene's own start-up
        // already sees them.
        W().Prefs().SetInt("HasLaunchedBefore", 1);
        W().Prefs().SetInt("Tutorial_Complete", 1);
        W().Input().SetScreenSize({1280, 720});
        // The capture spans the load and two simulated seconds, 100 steps of 0.02, so an error
        // logged during start-up fails the test with its text.
        engine::LogCapture log;
        ASSERT_TRUE(W().LoadScene("Garage"));
        W().Advance(2.0, 0.02);
        for (const auto& e : log.Entries()) ASSERT_NE(e.level, engine::LogLevel::Error) << e.text;
        ASSERT_NE(Presenter(), nullptr);
    }

    /// Unlocks one more order lift, takes the board's offer onto lift 0 and opens the repair scene on it.
    void OpenRepairFromTheBoard() {
        ClickLift(3);
        ASSERT_NE(AcceptFirstOffer(), nullptr);
        ASSERT_NE(Lift(0)->CurrentOrder(), nullptr);
        OpenRepairOn(0);
        ASSERT_TRUE(Scenes()->IsOpen());
        ASSERT_TRUE(W().GetSceneByName("Repair").IsLoaded());
    }

    // EXPECT is used because gtest's ASSERT macros cannot be used in a function that returns a
    // value; the caller still has to check the pointer for null.
    engine::GameObject* Object(const std::string& path) {
        engine::GameObject* go = W().Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
};

TEST_F(GarageVisit, TheRepairSceneHidesTheGaragesInterfaceAndPlayerAndItsCloseBringsThemBackAsTheyWere) {
    struct Case {
        const char* what;
        bool playerInCar;  // getting in switches the walking body off
    };
    // Both cases share one test body, so each pass loads its own garage and tears it down at the
    // end. The trace names the case in a failure message.
    for (const Case c : {Case{"walking", false}, Case{"in his car", true}}) {
        SCOPED_TRACE(c.what);
        LoadShippedGarage();
        auto* player = W().FindObjectOfType<FirstPersonPlayer>(true);
        ASSERT_NE(player, nullptr);
        engine::GameObject* body = &player->GetGameObject();
        // The body is already off before the visit opens. This case tells a close that restores
        // the earlier state from one that simply switches everything on.
        if (c.playerInCar) body->SetActive(false);
        ASSERT_NE(UIManager::Instance(), nullptr);
        engine::GameObject* hud = &UIManager::Instance()->GetGameObject();
        engine::GameObject* money = Object("Canvas/Interface/Main Panels/Money");
        engine::GameObject* joystick = Object("Canvas/Interface/Joystick");
        engine::GameObject* toasts = Object("Canvas/Toasts");
        engine::GameObject* orderWindows = &W().FindObjectOfType<PriorityDisplay>()->GetGameObject();
        ASSERT_TRUE(money && joystick && toasts);
        // Both have to be visible now, or the checks for hidden objects below would pass without
        // the visit having done anything.
        ASSERT_TRUE(money->ActiveInHierarchy() && orderWindows->ActiveInHierarchy());
        const glm::vec3 stood = player->GetTransform().Position();

        OpenRepairFromTheBoard();
        EXPECT_FALSE(body->ActiveInHierarchy()) << "the player neither walks nor looks through his camera";
        EXPECT_FALSE(hud->ActiveInHierarchy());
        EXPECT_FALSE(money->ActiveInHierarchy()) << "the garage's counters are not drawn over the repair scene";
        EXPECT_FALSE(joystick->ActiveInHierarchy());
        EXPECT_FALSE(orderWindows->ActiveInHierarchy());
        EXPECT_TRUE(toasts->ActiveInHierarchy()) << "the repair scene's toasts still show";
        // W is held for one simulated second while the visit is open. A player who still reacted
        // to input would move away from the remembered position and fail the distance check after
        // the close.
        engine::ScriptedInput keys(W().Input());
        keys.Press(engine::Key::W);
        W().Advance(1.0, 0.02);
        keys.Release(engine::Key::W);

        CloseRepair(false);
        // ActiveSelf reads the body's own switch: true is expected for the walking case and false
        // for the one in his car.
        EXPECT_EQ(body->ActiveSelf(), !c.playerInCar) << "the player comes back only where he was";
        EXPECT_TRUE(hud->ActiveInHierarchy());
        EXPECT_TRUE(money->ActiveInHierarchy());
        EXPECT_TRUE(orderWindows->ActiveInHierarchy());
        EXPECT_LT(glm::distance(player->GetTransform().Position(), stood), 0.05f) << "where he stood";
        TearDownGarage();
        engine::RegisterEngineComponents();
    }
}

}  // namespace
}  // namespace game
