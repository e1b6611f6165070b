/*
 * Drives the crosshair through whole frames of a headless world and compares the target names its
 * events deliver. The fixture builds a tagged camera and one crosshair, then logs SelectPointer
 * and ClickPointer calls as strings, so one comparison checks both their order and their number.
 * Tests place boxes, turn the camera, run frames and raise SelectClick either between frames or
 * from a component's own Update. A frame has to run after a box is placed or the camera turned
 * before the current target reflects it.
 */
#include "frame/interface/input_callback.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/outline.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/interface/interface_components.hpp"

namespace game {
namespace {

class TestTarget final : public ITarget {};

/// Asks for a click three times in its own Update, as a held button might.
class Clicker final : public engine::Component {
public:
    // These requests fall inside a running frame, unlike the ones the tests raise between calls to
    // RunFrames.
    void Update() override {
        for (int i = 0; i < 3; ++i) InputCallback::SelectClick().Raise();
    }
};

// Null becomes "null", so frames without a target leave an entry that can be counted. The name is
// read during the call, so the logs keep no pointer to a target.
std::string NameOf(ITarget* t) { return t ? t->GetGameObject().Name() : "null"; }

class InputCallbackTest : public ::testing::Test {
protected:
    InputCallbackTest() {
        // The type name must be registered before scene text can create an InputCallback, as the
        // last test does.
        RegisterInterfaceComponents();
        engine::GameObject* camGo = w.CreateObject("Camera");
        // The crosshair's own mainCamera stays unset, so its ray comes from the main camera, which
        // this tag marks.
        camGo->SetTag("MainCamera");
        camera = camGo->AddComponent<engine::Camera>();
        crosshair = w.CreateObject("Crosshair")->AddComponent<InputCallback>();
        InputCallback::SelectPointer().Add([this](ITarget* t) { selects.push_back(NameOf(t)); });
        InputCallback::ClickPointer().Add([this](ITarget* t) { clicks.push_back(NameOf(t)); });
    }

    /// A 1 m box with a target and a lit outline, its centre at `centre`.
    TestTarget* MakeTarget(const std::string& name, glm::vec3 centre) {
        engine::GameObject* go = w.CreateObject(name);
        go->GetTransform().SetPosition(centre);
        // The box reaches half a metre from its centre: with the centre at z = 3 the face towards
        // the camera is at z = 2.5.
        go->AddComponent<engine::BoxCollider>();
        auto* target = go->AddComponent<TestTarget>();
        target->meOutline = go->AddComponent<engine::Outline>();
        return target;
    }

    // Turns the camera where it stands, so distances to the targets stay the same.
    void LookAt(glm::vec3 point) { camera->GetTransform().LookAt(point); }

    // Declared before w, because members are initialised in this order and w refers to the world
    // that hw owns.
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    engine::Camera* camera = nullptr;
    InputCallback* crosshair = nullptr;
    std::vector<std::string> selects;
    std::vector<std::string> clicks;
};

TEST_F(InputCallbackTest, SelectIsRaisedOnEachChangeOfTargetAndEveryFrameWithout) {
    TestTarget* a = MakeTarget("A", {0.f, 0.f, 3.f});
    // B is within reach but off to the side, so only the direction of the ray decides between the
    // two.
    TestTarget* b = MakeTarget("B", {3.f, 0.f, 0.f});
    w.RunFrames(2);

    // With the two frames above this makes five frames on A and still one entry in the log.
    w.RunFrames(3);
    EXPECT_EQ(selects, (std::vector<std::string>{"A"})) << "one select however long the look lasts";
    EXPECT_FALSE(a->meOutline->Enabled()) << "a lit outline goes out when the crosshair reaches it";
    EXPECT_TRUE(b->meOutline->Enabled());

    LookAt({3.f, 0.f, 0.f});
    w.RunFrames(3);
    EXPECT_EQ(selects, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(b->meOutline->Enabled());
    EXPECT_EQ(crosshair->CurrentTarget(), b);

    // Nothing stands on this side. Three frames give exactly three nulls: the change from B to
    // nothing adds no entry of its own.
    LookAt({0.f, 0.f, -3.f});
    w.RunFrames(3);
    EXPECT_EQ(selects, (std::vector<std::string>{"A", "B", "null", "null", "null"}));
    EXPECT_EQ(crosshair->CurrentTarget(), nullptr);
}

TEST_F(InputCallbackTest, AtMostOneClickPerFrameAndNoneWithoutTarget) {
    // Raised before the first frame, when no ray has been cast yet; the second request follows a
    // frame that hit nothing.
    InputCallback::SelectClick().Raise();
    w.RunFrames(1);
    InputCallback::SelectClick().Raise();
    EXPECT_TRUE(clicks.empty()) << "nothing targeted, nothing clicked";

    MakeTarget("A", {0.f, 0.f, 3.f});
    w.RunFrames(1);
    for (int i = 0; i < 3; ++i) InputCallback::SelectClick().Raise();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));

    // Raised from inside the frame too: each frame delivers one, never more.
    w.CreateObject("Clicker")->AddComponent<Clicker>();
    // Drops the click delivered between frames above, so the count below covers the Clicker's four
    // frames alone.
    clicks.clear();
    w.RunFrames(4);
    EXPECT_EQ(clicks.size(), 4u) << "twelve requests in four frames, one click per frame";
    // No new frame has begun since RunFrames returned, so these requests still count against the
    // fourth frame.
    for (int i = 0; i < 3; ++i) InputCallback::SelectClick().Raise();
    EXPECT_EQ(clicks.size(), 4u) << "this frame's click was already delivered";
}

TEST_F(InputCallbackTest, ATargetOnTheParentOfTheHitColliderDoesNotCount) {
    engine::GameObject* parent = w.CreateObject("Parent");
    parent->AddComponent<TestTarget>();
    engine::GameObject* child = w.CreateObject("Child");
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    child->GetTransform().SetPosition({0.f, 0.f, 3.f});
    // The collider sits on the child and the target on the parent, so the ray does hit a box, but
    // the hit object has no ITarget of its own.
    child->AddComponent<engine::BoxCollider>();
    w.RunFrames(2);
    EXPECT_EQ(crosshair->CurrentTarget(), nullptr);
    EXPECT_EQ(selects, (std::vector<std::string>{"null", "null"}));
}

TEST_F(InputCallbackTest, ReachIsMeasuredAlongTheRay) {
    const struct {
        float faceDistance;
        bool targeted;
    } cases[] = {{4.9f, true}, {5.01f, false}};
    // Reach counts from the near plane and not from the camera's position, so this offset is added
    // to each box's distance.
    const float rayStart = camera->nearClipPlane;
    int index = 0;
    for (const auto& c : cases) {
        // The extra 0.5 is half the box, which puts the near face at the tested distance. For 4.9
        // the centre is 5.4 m past the near plane and the face is inside the 5 m reach; for 5.01
        // the face is just outside.
        engine::GameObject* go =
            &MakeTarget("T" + std::to_string(index++), {0.f, 0.f, rayStart + c.faceDistance + 0.5f})->GetGameObject();
        w.RunFrames(2);
        EXPECT_EQ(crosshair->CurrentTarget() != nullptr, c.targeted) << c.faceDistance;
        // The first box has to be gone before the next case, or the ray would still hit it at 4.9
        // m and the second case would find a target.
        w.Destroy(go);
        w.RunFrames(2);
    }
}

TEST_F(InputCallbackTest, DestroyingOneCrosshairLeavesTheOthersListeners) {
    MakeTarget("A", {0.f, 0.f, 3.f});
    w.RunFrames(1);
    // Counts are compared with this baseline rather than with fixed numbers, so the test doesn't
    // depend on how many listeners the fixture adds.
    const int clickListeners = InputCallback::ClickPointer().Count();
    const int selectListeners = InputCallback::SelectPointer().Count();
    const int clickHandlers = InputCallback::SelectClick().Count();

    engine::Scene repair = w.LoadSceneFromText(
        R"({"objects":[{"id":1,"name":"RepairCrosshair","components":[{"id":2,"type":"InputCallback"}]}]})", "Repair");
    ASSERT_TRUE(repair.IsValid());
    EXPECT_EQ(InputCallback::SelectClick().Count(), clickHandlers + 1);
    w.UnloadScene(repair);
    w.RunFrames(1);

    EXPECT_EQ(InputCallback::ClickPointer().Count(), clickListeners) << "the world's listeners stay subscribed";
    EXPECT_EQ(InputCallback::SelectPointer().Count(), selectListeners);
    EXPECT_EQ(InputCallback::SelectClick().Count(), clickHandlers) << "the gone crosshair took its own handler";
    selects.clear();
    w.RunFrames(1);
    // The first crosshair still answers: it holds A as its target, and this is the first click of
    // the test, so the log has one entry.
    InputCallback::SelectClick().Raise();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace game
