// The grids reach the running tutorial: a car part dropped onto the car at the
// fitting stage advances it.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/ui_test_fixture.hpp"
#include "engine/ui/text.hpp"
#include "frame/game_components.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/inventory_links.hpp"
#include "player/inventory/view_cell_count_write.hpp"

namespace game {
namespace {

// A car part the car always takes.
class AcceptedPart : public Inventory::ViewCellCountWrite, public Inventory::ICarPartStack {
public:
    // Nothing here depends on a selection, so the call is left without effect.
    void SelectForDrag(Inventory::InteractiveCell&) override {}
    // Acceptance is fixed, which leaves the tutorial's stage as the only thing that decides
    // whether a drop advances it.
    bool OfferToCar() override { return true; }
};

class TutorialGridLinkTest : public engine::testing::UiTest {
protected:
    TutorialGridLinkTest() { RegisterGameComponents(); }

    // Resumes at `stage` of a tutorial whose stages wait for a trigger.
    TutorialManager* TutorialAt(int stage) {
        // The stage is stored before the manager becomes active, under the same key that
        // PrefsStageKey receives below; with a different key the tutorial would not resume at the
        // wanted stage.
        world.Prefs().SetInt("TutorialStage_Tuning", stage);
        engine::GameObject* go = world.CreateObject("Tutorial");
        // Kept inactive until the keys and stages are filled in, so the manager does not start
        // with an empty list.
        go->SetActive(false);
        auto* t = go->AddComponent<TutorialManager>();
        t->PrefsStageKey = "TutorialStage_Tuning";
        t->PrefsCompleteKey = "Tutorial_Complete_Tuning";
        // Twenty stages cover indexes 0 to 19, enough for stage 13 to move on to 14. Each waits
        // for a trigger, so the frames run below don't advance it by themselves.
        for (int i = 0; i < 20; ++i) {
            TutorialStage s;
            s.stageName = "stage " + std::to_string(i);
            s.waitForExternalTrigger = true;
            t->stages.push_back(std::move(s));
        }
        go->SetActive(true);
        world.RunFrames(4);
        return t;
    }

    // A slot holding one car part, in the corner of the screen.
    Inventory::CellAction* PartSlot() {
        engine::Image* dragBox = Box("DragImage", {0, 0}, {60, 60});
        auto* dragImage = dragBox->GetGameObject().AddComponent<Inventory::ViewCellCountWrite>();
        dragBox->GetGameObject().SetActive(false);
        engine::Image* box = Box("Strip", {-300, -220}, {80, 80});
        auto* slot = box->GetGameObject().AddComponent<Inventory::CellAction>();
        slot->indexList = "details::default";
        engine::Image* viewImage = Box("StripView", {0, 0}, {60, 60}, &box->GetTransform());
        auto* view = viewImage->GetGameObject().AddComponent<AcceptedPart>();
        engine::RectTransform* countRect = Rect("StripCount", {0, -20}, {60, 20}, &viewImage->GetTransform());
        view->TextCount = countRect->GetGameObject().AddComponent<engine::Text>();
        // The count text and drag image are attached before the view receives its item and count.
        view->_dragClone = dragImage;
        slot->SetResource(view);
        view->SaveOriginalTransform();
        view->SetView(Inventory::ViewItem{{"Hood"}, "icons/Hood"}, "Hood");
        view->SetCount(2);
        return slot;
    }

    // The midpoint of two opposite corners: (0, 0) and (80, 80) give (40, 40). The cast is
    // unchecked, so the transform passed in must really be a RectTransform.
    glm::vec2 Centre(const engine::Transform& t) {
        auto corners = static_cast<const engine::RectTransform&>(t).GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
};

TEST_F(TutorialGridLinkTest, APartDroppedOntoTheCarAtTheFittingStageAdvancesTheTutorial) {
    const struct {
        int stage;
        int after;
    } cases[] = {{13, 14}, {3, 4}, {7, 7}};
    // Stages 13 and 3 react to the drop; stage 7 is the counter-example, where the same accepted
    // drop must change nothing.
    for (const auto& c : cases) {
        TutorialManager* t = TutorialAt(c.stage);
        // Confirms the resume first, so that a wrong starting stage isn't mistaken for an effect
        // of the drop.
        ASSERT_EQ(t->currentStageIndex, c.stage);
        Inventory::CellAction* slot = PartSlot();
        Drag(Centre(slot->GetTransform()), {400.f, 300.f});
        EXPECT_EQ(t->currentStageIndex, c.after) << "dropped at stage " << c.stage;
        // The tutorial and slot are removed and a frame is run, so the next case doesn't meet a
        // second tutorial or a slot in the same place.
        world.Destroy(&t->GetGameObject());
        world.Destroy(&slot->GetGameObject());
        Frame();
    }
}

}  // namespace
}  // namespace game
