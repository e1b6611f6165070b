// Stack views on their own: the count text, the item catalogue and the factory.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.hpp"
#include "engine/ui/text.hpp"
#include "engine/testing/ui_test_fixture.hpp"
#include "frame/game_components.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/container_view_resource.hpp"
#include "player/inventory/factory_cell.hpp"
#include "player/inventory/inventory_links.hpp"
#include "player/inventory/view_cell_count_write.hpp"

namespace game::Inventory {
namespace {

class StackViewTest : public engine::testing::UiTest {
protected:
    StackViewTest() {
        RegisterPlayerComponents();
        // "Ak" is listed twice with different icons, so a test can tell which entry won. "GasCan"
        // has two templates, so their order can be checked.
        hw.AddFile("resources/Items.json", R"({"viewItems": [
            {"key": "Ak", "view": {"prefab": ["AkOld"], "icon": "icons/ak_old"}},
            {"key": "GasCan", "view": {"prefab": ["GasCan", "GasCanLid"], "icon": "icons/gas"}},
            {"key": "Ak", "view": {"prefab": ["Ak"], "icon": "icons/ak"}}]})");
    }
    // Builds the view by hand as the scene would: a root image with an icon and a count text as
    // children, both wired into the component. Without a parent argument the default of Box
    // applies.
    ViewCellCountWrite* MakeView(const std::string& name, engine::Transform* parent = nullptr) {
        engine::Image* image = Box(name, {0, 0}, {60, 60}, parent);
        auto* view = image->GetGameObject().AddComponent<ViewCellCountWrite>();
        engine::Image* iconImage = Box(name + "Icon", {0, 0}, {40, 40}, &image->GetTransform());
        view->icon = iconImage;
        view->TextCount = Rect(name + "Count", {0, -20}, {60, 20}, &image->GetTransform())
                              ->GetGameObject()
                              .AddComponent<engine::Text>();
        return view;
    }
    CellAction* MakeSlot(const std::string& name, glm::vec2 pos) {
        return Box(name, pos, {80, 80})->GetGameObject().AddComponent<CellAction>();
    }
};

TEST_F(StackViewTest, TheCountTextShowsTheCountWithAnXFromTwoUnitsOn) {
    ViewCellCountWrite* view = MakeView("Stack");
    // Covers both sides of the limit: 1 shows nothing and 2 shows "2X". Zero and negative counts
    // show no text either.
    const std::pair<int, const char*> cases[] = {{1, ""}, {2, "2X"}, {5, "5X"}, {0, ""}, {-3, ""}};
    for (auto [count, text] : cases) {
        view->SetCount(count);
        EXPECT_EQ(view->TextCount->GetText(), text) << count;
        // The number is stored unchanged even when the text stays empty, so -3 is not raised to 0.
        EXPECT_EQ(view->_count, count);
    }
}

TEST_F(StackViewTest, AViewShowsItsItemAndHidesOnceCleared) {
    CellAction* slot = MakeSlot("Slot", {0, 0});
    ViewCellCountWrite* view = MakeView("Stack");
    // The view has no name yet, so putting it into the slot is expected to hide it and leave the
    // slot inactive.
    slot->SetResource(view);
    EXPECT_FALSE(view->GetGameObject().ActiveSelf()) << "an empty view is hidden";
    EXPECT_FALSE(slot->IsActive());

    // The view was hidden above, so giving it an item has to show it again and activate the slot
    // without a separate call.
    view->SetView(ViewItem{{"Ak"}, "icons/ak"}, "Ak");
    view->SetCount(3);
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());
    EXPECT_TRUE(slot->IsActive());
    EXPECT_EQ(view->icon->sprite, "icons/ak");
    EXPECT_EQ(view->TextCount->GetText(), "3X");
    auto* rect = static_cast<engine::RectTransform*>(&view->GetTransform());
    // Anchors at opposite corners with a size delta of zero make the view exactly as large as its
    // parent.
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.f, 0.f)) << "the view fills its slot";
    EXPECT_EQ(rect->AnchorMax(), glm::vec2(1.f, 1.f));
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(0.f, 0.f));

    view->Clear();
    EXPECT_TRUE(view->Name.empty());
    EXPECT_EQ(view->Count, 0);
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
}

TEST_F(StackViewTest, TheCatalogueKeepsTheLastEntryOfARepeatedKey) {
    auto catalogue = ContainerViewResource::Load(world, "Items");
    ASSERT_NE(catalogue, nullptr);
    // Three entries with two different keys leave two views.
    EXPECT_EQ(catalogue->View().size(), 2u);
    ASSERT_NE(catalogue->Find("Ak"), nullptr);
    // The icon of the last "Ak" entry shows that it replaced the first one, "icons/ak_old".
    EXPECT_EQ(catalogue->Find("Ak")->icon, "icons/ak");
    EXPECT_EQ(catalogue->Find("GasCan")->prefab, (std::vector<std::string>{"GasCan", "GasCanLid"}));
    EXPECT_EQ(catalogue->Find("Nothing"), nullptr);
}

TEST_F(StackViewTest, TheFactoryDressesANewViewFromTheCatalogueAndLogsAKeyItLacks) {
    engine::GameObject* templates = world.CreateObject("Templates");
    // The template sits under an inactive parent, so it is not shown itself, while a copy placed
    // in a slot can be.
    templates->SetActive(false);
    ViewCellCountWrite* cellTemplate = MakeView("CellTemplate", &templates->GetTransform());
    auto* factory = world.CreateObject("Factory")->AddComponent<FactoryCell>();
    factory->viewResource = "Items";
    factory->cell = cellTemplate;
    // Adding the component is enough to make it the shared instance; nothing here registers it by
    // hand.
    ASSERT_EQ(FactoryCell::Instance(), factory);

    CellAction* slot = MakeSlot("Slot", {-100, 0});
    InteractiveCell* made = factory->Create(canvas, slot, "GasCan");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(slot->Resource(), made);
    EXPECT_EQ(made->OwnerCell.Get(), slot);
    EXPECT_EQ(made->Name, "GasCan");
    EXPECT_EQ(made->Block.icon, "icons/gas");
    EXPECT_TRUE(made->GetGameObject().ActiveSelf());

    // Capture starts after the successful Create, so the error found below comes from the missing
    // key.
    engine::LogCapture log;
    CellAction* other = MakeSlot("Other", {100, 0});
    InteractiveCell* missing = factory->Create(canvas, other, "Nothing");
    // An unknown key still yields a view, but an empty and hidden one, so the caller gets no null
    // to handle.
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->Name.empty());
    EXPECT_FALSE(missing->GetGameObject().ActiveSelf());
    EXPECT_TRUE(log.ContainsError("has no view for 'Nothing'"));

    CellAction* saved = MakeSlot("Saved", {0, 100});
    InteractiveCell* empty = factory->Create_WithID(canvas, saved, "SavedInventory");
    EXPECT_EQ(saved->Resource(), empty);
    // The text passed to Create_WithID ends up as the slot's role, the value that the drop rules
    // compare.
    EXPECT_EQ(saved->indexList, "SavedInventory");
}

// A bare implementer, needed because Set accepts only a component that also implements the
// interface. The test compares pointers and calls neither method.
class Tutorial : public engine::Component, public ITutorialLink {
public:
    int CurrentStageIndex() const override { return 13; }
    void ExternalTrigger() override {}
};

TEST_F(StackViewTest, ALinkReadsAsNoneOnceItsImplementerIsDestroyedAndTheLastAnnouncedWins) {
    EXPECT_EQ(Link<ITutorialLink>::Get(), nullptr);
    auto* first = world.CreateObject("First")->AddComponent<Tutorial>();
    auto* second = world.CreateObject("Second")->AddComponent<Tutorial>();
    Link<ITutorialLink>::Set(first);
    // The second Set replaces the first without any Clear in between.
    Link<ITutorialLink>::Set(second);
    EXPECT_EQ(Link<ITutorialLink>::Get(), second);
    // The slot holds the second implementer, so a late Clear from the first must not remove it.
    Link<ITutorialLink>::Clear(first);
    EXPECT_EQ(Link<ITutorialLink>::Get(), second) << "only the announced one clears it";
    world.Destroy(&second->GetGameObject());
    // The frame lets the destruction take effect before the link is read. No Clear is called for
    // the second one, so the handle alone has to turn into none.
    Frame();
    EXPECT_EQ(Link<ITutorialLink>::Get(), nullptr);
}

}  // namespace
}  // namespace game::Inventory
