/*
 * Checks world and local poses, Euler read-back, sibling order and cycle refusal on Transform
 * against numbers worked out by hand, and checks that a handle outlives its world harmlessly. The
 * tests that need objects build their own headless world and let it go at the end of the scope, so
 * no state passes between them.
 */
#include "engine/core/transform.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

void ExpectVec(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    // Angles are compared after a trip through a quaternion, which drops whole turns: 370 comes
    // back as 10, 720 as 0 and -5 as 355.
    const Case cases[] = {
        {{0, 90, 0}, {0, 90, 0}},    {{0, -90, 0}, {0, 270, 0}}, {{30, 45, 60}, {30, 45, 60}},
        {{-10, 0, 0}, {350, 0, 0}},  {{0, 0, 720}, {0, 0, 0}},   {{10, 370, -5}, {10, 10, 355}},
    };
    for (const auto& c : cases) ExpectVec(EulerFromQuat(QuatFromEuler(c.in)), c.out, 1e-2f);
}

TEST(Transform, AxesFollowTheLeftHandedConvention) {
    testing::HeadlessWorld hw;
    Transform& t = hw->CreateObject("t")->GetTransform();
    t.SetEulerAngles({0, 90, 0});
    ExpectVec(t.Forward(), {1, 0, 0});  // turning right by 90° faces +X
    ExpectVec(t.Right(), {0, 0, -1});
    t.LookAt(glm::vec3(0, 0, -5));
    ExpectVec(t.Forward(), {0, 0, -1});
    ExpectVec(t.Up(), {0, 1, 0});
}

TEST(Transform, ParentingKeepsWorldOrLocalPose) {
    testing::HeadlessWorld hw;
    Transform& parent = hw->CreateObject("p")->GetTransform();
    Transform& child = hw->CreateObject("c")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetPosition({10, 0, 5});
    child.SetParent(&parent, true);
    ExpectVec(child.Position(), {10, 0, 5});
    // The offset from the parent is (0, 0, 5). The parent's right axis points to -Z after the 90°
    // turn, so that is -5 along local X, halved to -2.5 by the scale of 2.
    ExpectVec(child.LocalPosition(), {-2.5f, 0, 0});
    ExpectVec(parent.InverseTransformPoint(child.Position()), child.LocalPosition());
    ExpectVec(parent.TransformPoint({1, 0, 0}), {10, 0, -2});
    child.SetParent(nullptr, false);
    // Without worldPositionStays the local numbers are kept, so the old local position becomes the
    // world position at the root.
    ExpectVec(child.Position(), {-2.5f, 0, 0});
    child.SetParent(&parent, false);
    EXPECT_EQ(child.GetSiblingIndex(), 0);
    EXPECT_EQ(parent.Find("c"), &child);
}

TEST(Transform, RotateAroundAndSiblingOrder) {
    testing::HeadlessWorld hw;
    Transform& t = hw->CreateObject("t")->GetTransform();
    t.SetPosition({1, 0, 0});
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectVec(t.Position(), {0, 0, -1});
    Transform& p = hw->CreateObject("p")->GetTransform();
    Transform& a = hw->CreateObject("a")->GetTransform();
    Transform& b = hw->CreateObject("b")->GetTransform();
    a.SetParent(&p);
    b.SetParent(&p);
    b.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
}

TEST(Transform, RefusesCycles) {
    testing::HeadlessWorld hw;
    Transform& a = hw->CreateObject("a")->GetTransform();
    Transform& b = hw->CreateObject("b")->GetTransform();
    b.SetParent(&a);
    a.SetParent(&b);
    // b already hangs under a, so the second call must leave a at the root.
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(Handle, ReadsNoneAfterItsWorldIsGone) {
    Handle<GameObject> h;
    {
        testing::HeadlessWorld hw;
        h = hw->CreateObject("x");
        EXPECT_TRUE(h);
    }
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace engine
