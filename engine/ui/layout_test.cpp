/*
 * Builds small object trees, lets layout run and compares the resulting rects with numbers worked
 * out by hand. A test puts a layout group, a fitter or a text component on rects made through the
 * fixture, calls Frame() or LayoutRebuilder, then reads the outcome back, mostly through InParent.
 * The containers keep the default centred pivot, so positions are measured from their middle and
 * content placed from the top starts at plus half the height. The label test runs no frame and
 * checks measured sizes and parsed markup directly.
 */
#include <gtest/gtest.h>

#include "engine/testing/ui_test_fixture.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_utility.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"

namespace engine {
namespace {

using testing::UiTest;

/// The child's rect in its parent's space, as (left, bottom, width, height).
UiRect InParent(const RectTransform& rt) {
    // LocalPosition() is where the pivot sits in the parent and Rect() is measured from that
    // pivot, so their sum is the lower-left corner. Rotation and scale are not taken into account.
    const glm::vec2 p(rt.LocalPosition());
    const UiRect& r = rt.Rect();
    return {p.x + r.x, p.y + r.y, r.width, r.height};
}

void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

class LayoutTest : public UiTest {
protected:
    // The children start at one spot with equal sizes, so a difference between them later comes
    // from the group or from what the test itself set.
    std::vector<RectTransform*> Children(RectTransform* parent, int n, glm::vec2 size) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i) out.push_back(Rect("Child" + std::to_string(i), {0, 0}, size, parent));
        return out;
    }
};

struct StackCase {
    const char* name;
    bool controlHeight;
    bool forceExpandHeight;
    UiRect first, second;
};

// The 180 width is 200 less the left and right padding. When expanded, 300 less 20 of padding and
// 5 of spacing leaves 275, so each child gets 137.5, and the lower one ends on the bottom padding
// at -150 + 10 = -140.
TEST_F(LayoutTest, AVerticalGroupStacksChildrenFromTheTop) {
    // Group 200x300 centred: its local space runs from (-100, -150) to (100, 150).
    const StackCase cases[] = {
        {"sizes kept", false, false, {-90, 150 - 10 - 40, 180, 40}, {-90, 150 - 10 - 40 - 5 - 60, 180, 60}},
        {"sizes from preferred", true, false, {-90, 150 - 10 - 50, 180, 50}, {-90, 150 - 10 - 50 - 5 - 50, 180, 50}},
        {"expanded to fill", true, true, {-90, 150 - 10 - 137.5f, 180, 137.5f}, {-90, -140, 180, 137.5f}},
    };
    for (const StackCase& c : cases) {
        RectTransform* groupRt = Rect(c.name, {0, 0}, {200, 300});
        auto* group = groupRt->GetGameObject().AddComponent<VerticalLayoutGroup>();
        group->padding = {10, 10, 10, 10};
        group->spacing = 5;
        group->childControlHeight = c.controlHeight;
        group->childForceExpandHeight = c.forceExpandHeight;
        auto kids = Children(groupRt, 2, {30, 40});
        // Unequal heights let the first case show that 40 and 60 survive although both children
        // prefer 50.
        kids[1]->SetSizeDelta({30, 60});
        for (RectTransform* k : kids) k->GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 50;
        Frame();
        ExpectRect(InParent(*kids[0]), c.first, std::string(c.name) + " first");
        ExpectRect(InParent(*kids[1]), c.second, std::string(c.name) + " second");
        // Retires this group so that it takes no part in the frames run for later cases.
        groupRt->GetGameObject().SetActive(false);
    }
}

TEST_F(LayoutTest, AHorizontalGroupSkipsInactiveAndIgnoredChildren) {
    RectTransform* row = Rect("Row", {0, 0}, {300, 50});
    auto* group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    group->childAlignment = TextAnchor::MiddleCenter;
    auto kids = Children(row, 4, {40, 20});
    kids[1]->GetGameObject().SetActive(false);
    // This child stays active, so leaving it out of the row depends on ignoreLayout, unlike
    // kids[1].
    kids[2]->GetGameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    kids[2]->SetAnchoredPosition({123, 4});
    Frame();
    // Two 40-wide children and one gap make 90, centred in 300.
    EXPECT_NEAR(InParent(*kids[0]).x, -45.f, 1e-3f);
    // -45 + 40 + 10 = 5: the last child follows the first directly, with no width or gap held for
    // the two between them.
    EXPECT_NEAR(InParent(*kids[3]).x, 5.f, 1e-3f);
    EXPECT_NEAR(InParent(*kids[3]).y, -25.f, 1e-3f) << "controlled height fills the row";
    EXPECT_EQ(kids[2]->AnchoredPosition(), glm::vec2(123, 4)) << "an ignored child is left alone";
}

TEST_F(LayoutTest, AGridFillsRowsFromItsStartCorner) {
    RectTransform* gridRt = Rect("Grid", {0, 0}, {300, 300});
    auto* grid = gridRt->GetGameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Five children in two columns make three rows, the last half full. The second column starts
    // at -150 + 100 + 10 = -40, the first row at 150 - 50 = 100 and the next at 100 - 5 - 50 = 45.
    grid->constraintCount = 2;
    auto kids = Children(gridRt, 5, {10, 10});
    Frame();
    ExpectRect(InParent(*kids[0]), {-150, 100, 100, 50}, "first");
    ExpectRect(InParent(*kids[1]), {-40, 100, 100, 50}, "second, same row");
    ExpectRect(InParent(*kids[2]), {-150, 45, 100, 50}, "third, next row");
    EXPECT_NEAR(grid->PreferredHeight(), 3 * 50 + 2 * 5, 1e-3f);

    // The block of cells stays where it was, 210 wide and 160 high, and just the filling order
    // turns round, so the first child takes the right column at -40.
    grid->startCorner = GridLayoutGroup::Corner::LowerRight;
    Frame();
    // Three rows: the first cell is at the bottom right of the block.
    ExpectRect(InParent(*kids[0]), {-40, 150 - 160, 100, 50}, "from the lower right");
}

TEST_F(LayoutTest, AFitterSizesContentToItsGroupAndRebuildsOnDemand) {
    RectTransform* content = Rect("Content", {0, 0}, {200, 10});
    content->GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* group = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 4;
    group->childForceExpandHeight = false;
    auto kids = Children(content, 3, {50, 10});
    for (RectTransform* k : kids) k->GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 30;
    // No frame has run yet, so the change from 10 to 98 comes from this call.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    EXPECT_NEAR(content->Rect().height, 3 * 30 + 2 * 4, 1e-3f);

    Rect("Late", {0, 0}, {50, 10}, content)->GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 30;
    Frame();
    EXPECT_NEAR(content->Rect().height, 4 * 30 + 3 * 4, 1e-3f) << "the frame's pass sees the new child";
}

TEST_F(LayoutTest, LabelsMeasureTheirTextForLayout) {
    auto* label = Rect("Label", {0, 0}, {100, 40})->GetGameObject().AddComponent<Text>();
    label->fontSize = 20;
    label->SetText("abcd\nxy");
    // The longest line decides the width: "abcd" at 10 per character. The height counts both
    // lines.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(label->GetRectTransform()), 4 * 10.f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(label->GetRectTransform()), 2 * 20.f);

    auto* rich = Rect("Rich", {0, 0}, {100, 40})->GetGameObject().AddComponent<RichText>();
    rich->SetText("<b>\xD0\x9F\xD1\x80\xD0\xB8</b>vet<br>x");  // "При" in bold, then "vet", a break, "x"
    // Tags are not counted and characters are code points, not bytes: three Cyrillic letters,
    // "vet", the line break and "x" make 8.
    EXPECT_EQ(rich->CharacterCount(), 8);
    EXPECT_EQ(rich->DisplayedText(), "\xD0\x9F\xD1\x80\xD0\xB8vet\nx");
    rich->maxVisibleCharacters = 2;
    EXPECT_EQ(rich->VisibleText(), "\xD0\x9F\xD1\x80");
    rich->fontStyle = FontStyles::UpperCase;
    EXPECT_EQ(rich->DisplayedText(), "\xD0\x9F\xD0\xA0\xD0\x98VET\nX");
    // An unknown tag stays in the text as written, and the upper case style set above still
    // applies to the new string.
    rich->SetText("a <notatag> b");
    EXPECT_EQ(rich->DisplayedText(), "A <NOTATAG> B");
}

}  // namespace
}  // namespace engine
