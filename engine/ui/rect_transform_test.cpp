/*
 * Pins down how rects follow their anchors, using hand-computed positions and sizes. Most tests
 * hang children on a 400x200 parent, whose local space runs from (-200, -100) to (200, 100),
 * change one side of the relation (anchors, parent size, local position or parent) and check that
 * the other side follows. Screen() turns canvas coordinates, counted from the centre, into the
 * world positions that are compared. The last test adds a canvas scaler and goes from screen
 * points back to local ones.
 */
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include "engine/testing/ui_test_fixture.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace engine {
namespace {

using testing::UiTest;

void ExpectVec(glm::vec2 a, glm::vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect rect;
    glm::vec2 localPosition;
};

// In the corner case the anchor is the parent's (-200, 100), so an offset of (5, -5) lands on
// (-195, 95), and pivot (0, 1) puts the rect below and to the right of it. The strip spans the
// full width but no height, so it is 400 + 0 by 0 + 20 and sits at -100 + 10 = -90.
TEST_F(UiTest, RectAndLocalPositionFollowAnchorsInTheParentRect) {
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 40}, {-25, -20, 50, 40}, {10, 20}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {30, 30}, {0, -30, 30, 30}, {-195, 95}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 20}, {-200, 0, 400, 20}, {0, -90}},
    };
    RectTransform* parent = Rect("Parent", {0, 0}, {400, 200});
    for (const AnchorCase& c : cases) {
        RectTransform* rt = Rect(c.name, {0, 0}, {100, 100}, parent);
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(rt->Rect(), c.rect) << c.name << " got " << rt->Rect().x << "," << rt->Rect().y << " "
                                      << rt->Rect().width << "x" << rt->Rect().height;
        ExpectVec(glm::vec2(rt->LocalPosition()), c.localPosition, c.name);
    }
}

TEST_F(UiTest, ResizingTheParentMovesAnchoredChildrenAndKeepsTheirAnchoredPosition) {
    RectTransform* parent = Rect("Parent", {0, 0}, {400, 200});
    RectTransform* corner = Rect("Corner", {0, 0}, {30, 30}, parent);
    corner->SetAnchorMin({0, 1});
    corner->SetAnchorMax({0, 1});
    corner->SetPivot({0, 1});
    corner->SetAnchoredPosition({5, -5});
    RectTransform* fill = Rect("Fill", {0, 0}, {-20, -10}, parent);
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    // Stretched over its parent with no size delta, this rect copies the size of "Fill", so it
    // changes just when the update reaches a second level.
    RectTransform* inner = Rect("Inner", {0, 0}, {0, 0}, fill);
    inner->SetAnchorMin({0, 0});
    inner->SetAnchorMax({1, 1});

    // The parent's top-left corner moves to (-300, 150), which puts the corner rect at (-295,
    // 145). "Fill" becomes 600 - 20 by 300 - 10.
    parent->SetSizeDelta({600, 300});

    ExpectVec(corner->AnchoredPosition(), {5, -5}, "corner anchored");
    ExpectVec(glm::vec2(corner->LocalPosition()), {-295, 145}, "corner local");
    ExpectVec(fill->Rect().Size(), {580, 290}, "fill size");
    ExpectVec(inner->Rect().Size(), {580, 290}, "grandchild size follows");
}

TEST_F(UiTest, MovingARectByItsLocalPositionUpdatesItsAnchoredPosition) {
    RectTransform* parent = Rect("Parent", {0, 0}, {400, 200});
    RectTransform* rt = Rect("Child", {0, 0}, {30, 30}, parent);
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    // The anchor point is (-200, 100), so a local position of (-100, 0) lies (100, -100) away from
    // it.
    rt->SetLocalPosition({-100, 0, 0});
    ExpectVec(rt->AnchoredPosition(), {100, -100}, "anchored");
    // The drag image pattern: world position set straight from the pointer.
    rt->SetPosition(glm::vec3(Screen({10, 10}), 0.f));
    ExpectVec(glm::vec2(rt->Position()), Screen({10, 10}), "world");
    ExpectVec(rt->AnchoredPosition(), {210, -90}, "anchored after world move");
}

TEST_F(UiTest, ReparentingKeepsWorldCornersOrAnchoredPositionAsAsked) {
    RectTransform* a = Rect("A", {-200, 0}, {200, 200});
    RectTransform* b = Rect("B", {150, 100}, {100, 50});
    RectTransform* item = Rect("Item", {30, -20}, {40, 40}, a);

    const auto cornersBefore = item->GetWorldCorners();
    // Keeps the world pose, so the anchored position has to be worked out again inside "B". The
    // centred anchors span nothing, which keeps the size at 40x40 in either parent.
    item->SetParent(b, true);
    const auto cornersAfter = item->GetWorldCorners();
    for (int i = 0; i < 4; ++i) ExpectVec(glm::vec2(cornersAfter[i]), glm::vec2(cornersBefore[i]), "corner");

    item->SetAnchoredPosition({7, 8});
    // Keeps the local values instead: the offset (7, 8) now counts from the centre of "A" at
    // (-200, 0), giving (-193, 8).
    item->SetParent(a, false);
    ExpectVec(item->AnchoredPosition(), {7, 8}, "anchored kept");
    ExpectVec(glm::vec2(item->Position()), Screen({-193, 8}), "placed by the new parent");
}

TEST_F(UiTest, OffsetsAndEdgeInsetsResizeAgainstTheAnchors) {
    RectTransform* parent = Rect("Parent", {0, 0}, {400, 200});
    RectTransform* rt = Rect("Child", {0, 0}, {0, 0}, parent);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // The two offsets are set one after the other, and the checks below show that the second call
    // leaves the first corner alone. From the parent's corners they give (-200 + 10, -100 + 20)
    // and (200 - 30, 100 - 40).
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectVec(rt->OffsetMin(), {10, 20}, "offsetMin");
    ExpectVec(rt->OffsetMax(), {-30, -40}, "offsetMax");
    const auto c = rt->GetWorldCorners();
    ExpectVec(glm::vec2(c[0]), Screen({-190, -80}), "bottom-left");
    ExpectVec(glm::vec2(c[2]), Screen({170, 60}), "top-right");

    // The anchors still span the 400-wide parent, so a width of 100 takes a negative size delta.
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->Rect().width, 100.f);
    EXPECT_FLOAT_EQ(rt->SizeDelta().x, -300.f);

    rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 15, 50);
    const auto d = rt->GetWorldCorners();
    // Index 1 is the top-left corner and 0 the bottom-left. The parent's top is at 100, so the
    // rect runs from 85 down to 100 - 15 - 50 = 35.
    EXPECT_NEAR(d[1].y, Screen({0, 100 - 15}).y, 1e-3f);
    EXPECT_NEAR(d[0].y, Screen({0, 100 - 65}).y, 1e-3f);
}

TEST_F(UiTest, ReplacingATransformKeepsPoseChildrenAndHandles) {
    GameObject* go = world.CreateObject("Plain");
    go->GetTransform().SetLocalPosition({1, 2, 3});
    GameObject* child = world.CreateObject("Child");
    child->GetTransform().SetParent(&go->GetTransform(), false);
    // Taken before the swap, so the check below shows that an existing handle leads to the new
    // transform.
    Handle<Transform> handle(&go->GetTransform());

    RectTransform* rt = go->ReplaceTransform<RectTransform>();

    EXPECT_EQ(handle.Get(), rt);
    EXPECT_EQ(&go->GetTransform(), rt);
    EXPECT_EQ(child->GetTransform().Parent(), rt);
    ASSERT_EQ(rt->ChildCount(), 1);
    EXPECT_EQ(rt->GetChild(0), &child->GetTransform());
    EXPECT_EQ(rt->LocalPosition(), glm::vec3(1, 2, 3));
    // Without a rect parent the anchor reference is the origin, so the anchored position equals
    // the old x and y.
    ExpectVec(rt->AnchoredPosition(), {1, 2}, "anchored from the old pose");
    EXPECT_EQ(go->AddComponent<RectTransform>(), rt) << "adding it again is a no-op";
}

struct ScaleCase {
    glm::ivec2 screen;
    float match;
    float scale;
};

// Against the 800x600 reference, a 1600x600 screen is twice as wide and equally high. Match 0
// follows the width and gives 2, match 1 follows the height and gives 1, and 0.5 gives the
// geometric mean, sqrt(2 * 1).
TEST_F(UiTest, ScreenPointsConvertToLocalPointsOnAScaledCanvas) {
    const ScaleCase cases[] = {
        {{1600, 1200}, 0.f, 2.f},
        {{1600, 600}, 0.f, 2.f},
        {{1600, 600}, 1.f, 1.f},
        {{1600, 600}, 0.5f, 1.41421356f},
    };
    auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    RectTransform* rt = Rect("Box", {100, 50}, {100, 100});
    for (const ScaleCase& c : cases) {
        scaler->matchWidthOrHeight = c.match;
        world.Input().SetScreenSize(c.screen);
        // The scale factor is read after a frame has run with the new screen size and match value.
        Frame();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        const glm::vec2 centre = glm::vec2(c.screen) * 0.5f;
        glm::vec2 local;
        // Canvas offsets are multiplied by the scale to get pixels. The box is centred at (100,
        // 50), so the point (140, 50) is (40, 0) in its own space at each scale.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, centre + glm::vec2(140, 50) * c.scale,
                                                                             nullptr, local));
        ExpectVec(local, {40, 0}, "local point");
        // The box's right edge is at 100 + 50 = 150, so 149 and 151 fall one canvas unit to either
        // side of it.
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, centre + glm::vec2(149, 50) * c.scale));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, centre + glm::vec2(151, 50) * c.scale));
    }
}

}  // namespace
}  // namespace engine
