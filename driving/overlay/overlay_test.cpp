/*
 * Checks the minimap, its route line and the waypoint overlay on a test canvas. The tests place
 * world objects, run a frame so that the LateUpdate methods draw, and then read dot positions or
 * send clicks. The tutorial tests raise the hooks directly and check the result without a frame,
 * because the listeners change their state during the call.
 */
#include <gtest/gtest.h>

#include <optional>

#include "driving/overlay/minimap_item.hpp"
#include "driving/overlay/minimap_renderer.hpp"
#include "driving/overlay/minimap_routes.hpp"
#include "driving/overlay/waypoint_world_marker.hpp"
#include "driving/overlay/zentrovis.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/ui_test_fixture.hpp"
#include "orders/tutorial/tutorial_hooks.hpp"

namespace game {
namespace {

class OverlayTest : public engine::testing::UiTest {
protected:
    engine::GameObject* At(const char* name, glm::vec3 p) {
        engine::GameObject* go = world.CreateObject(name);
        go->GetTransform().SetPosition(p);
        return go;
    }
    /// A 160 px map in the upper right, 40 m to its top edge (2 px per metre), around (10, 0, 10).
    MinimapRenderer* Map() {
        engine::Image* box = Box("Minimap", {300, 200}, {160, 160});
        auto* map = box->GetGameObject().AddComponent<MinimapRenderer>();
        map->viewSize = 40.0f;
        map->target = &At("Player", {10, 0, 10})->GetTransform();
        return map;
    }
    // Map dots are anchored at the middle of their parent, so this reads as the offset from the
    // map's middle in pixels.
    static glm::vec2 Anchored(engine::GameObject* go) {
        return static_cast<engine::RectTransform&>(go->GetTransform()).AnchoredPosition();
    }
};

// Follows one item through drawing, clicking, switching off and switching on again, with a second
// item too far away to be drawn.
TEST_F(OverlayTest, TheMinimapDrawsEnabledItemsAroundItsTargetAndReportsClicks) {
    MinimapRenderer* map = Map();
    auto* item = At("Garage", {20, 0, 15})->AddComponent<MinimapItem>();
    // 490 m east of the target is 980 px at this scale, far beyond the edge at 80 px.
    auto* far = At("Far Away", {500, 0, 0})->AddComponent<MinimapItem>();
    Frame();
    engine::GameObject* dot = map->DotOf(*item);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(Anchored(dot), glm::vec2(20, 10)) << "10 m east and 5 m north at 2 px per metre";
    EXPECT_EQ(map->DotOf(*far), nullptr) << "outside the map";

    std::optional<std::pair<glm::vec3, MinimapItem*>> clicked;
    map->onClick.Add([&](glm::vec3 p, MinimapItem* i) { clicked = {p, i}; });
    // The map's middle is at (300, 200) and the dot lies (20, 10) from it, so this hits the dot's
    // centre.
    Click(Screen({320, 210}));
    ASSERT_TRUE(clicked);
    EXPECT_EQ(clicked->second, item);
    // The tolerance of 0.6 m is 1.2 px on this map, which leaves room for rounding to whole
    // pixels.
    EXPECT_NEAR(clicked->first.x, 20.0f, 0.6f);
    EXPECT_NEAR(clicked->first.z, 15.0f, 0.6f);
    clicked.reset();
    // 40 px left of the middle is 20 m west of the target's x of 10, hence the expected -10.
    Click(Screen({260, 200}));
    ASSERT_TRUE(clicked);
    EXPECT_EQ(clicked->second, nullptr) << "no dot under the click";
    EXPECT_NEAR(clicked->first.x, -10.0f, 0.6f);

    item->SetEnabled(false);
    Frame();
    EXPECT_EQ(map->DotOf(*item), nullptr) << "a switched-off item is not drawn";
    item->SetEnabled(true);
    Frame();
    EXPECT_NE(map->DotOf(*item), nullptr);
}

// The zone is 90 m north, or 180 px up, so the line is cut at the edge and never reaches its end.
TEST_F(OverlayTest, TheRouteIsDrawnFromStartToStopAndEndsAtTheMapsEdge) {
    MinimapRenderer* map = Map();
    auto* routes = map->GetGameObject().AddComponent<MinimapRoutes>();
    routes->destination = &At("Zone", {10, 0, 100})->GetTransform();
    // A destination alone draws nothing; the route has to be started first.
    Frame();
    EXPECT_EQ(routes->DotCount(), 0);
    routes->StartRoute();
    Frame();
    EXPECT_TRUE(routes->IsRouteShown());
    EXPECT_EQ(routes->DotCount(), 10) << "every 8 px up to the edge 80 px above the middle";
    routes->StopRoute();
    Frame();
    EXPECT_EQ(routes->DotCount(), 0);
}

// Puts one marker on each side of the camera, so that exactly one of them is in view before and
// after the camera turns.
TEST_F(OverlayTest, WaypointMarkersShowWhileEnabledWhereTheCameraSeesThem) {
    auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    engine::Image* full = Box("Overlay", {0, 0}, {800, 600});
    full->raycastTarget = false;
    auto* overlay = full->GetGameObject().AddComponent<Zentrovis>();
    engine::Camera* changed = nullptr;
    overlay->OnCameraChanged.Add([&](engine::Camera* c) { changed = c; });
    overlay->SetMainCamera(camera);
    EXPECT_EQ(changed, camera);

    auto* ahead = At("Ahead", {0, 0, 10})->AddComponent<WaypointWorldMarker>();
    // The default offset lifts the point 2 m, which would move the marker up from the middle of
    // the screen.
    ahead->offset = glm::vec3(0.0f);
    auto* behind = At("Behind", {0, 0, -10})->AddComponent<WaypointWorldMarker>();
    Frame();
    engine::GameObject* marker = overlay->MarkerOf(*ahead);
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(Anchored(marker).x, 0.0f, 0.5f) << "in the middle of the screen";
    EXPECT_NEAR(Anchored(marker).y, 0.0f, 0.5f);
    // MarkerOf gives null for a hidden marker too, so this doesn't say whether an object was made
    // for it.
    EXPECT_EQ(overlay->MarkerOf(*behind), nullptr);

    ahead->SetEnabled(false);
    Frame();
    EXPECT_EQ(overlay->MarkerOf(*ahead), nullptr);
    ahead->SetEnabled(true);
    // Half a turn about the vertical axis swaps what is ahead and what is behind.
    camera->GetTransform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    Frame();
    EXPECT_EQ(overlay->MarkerOf(*ahead), nullptr) << "now behind the camera";
    EXPECT_NE(overlay->MarkerOf(*behind), nullptr);
}

// Two displays listen to the same hook, and the request's routeDisplay decides which one reacts.
TEST_F(OverlayTest, TheTutorialStartsAndStopsTheRouteOfItsOwnDisplay) {
    MinimapRenderer* map = Map();
    auto* routes = map->GetGameObject().AddComponent<MinimapRoutes>();
    auto* other = At("Other Routes", {0, 0, 0})->AddComponent<MinimapRoutes>();
    engine::Transform* zone = &At("Zone", {10, 0, 100})->GetTransform();
    TutorialHooks::Route().Raise(TutorialRouteRequest{&routes->GetGameObject(), zone});
    EXPECT_TRUE(routes->IsRouteShown());
    EXPECT_EQ(routes->destination.Get(), zone);
    EXPECT_FALSE(other->IsRouteShown()) << "another display is left alone";
    TutorialHooks::Route().Raise(TutorialRouteRequest{&routes->GetGameObject(), nullptr});
    EXPECT_FALSE(routes->IsRouteShown());
}

// The hook switches the WaypointWorldMarker component itself, so its enabled state is what the
// test reads.
TEST_F(OverlayTest, TheTutorialSwitchesTheMarkerOfItsStageTarget) {
    engine::Image* full = Box("Overlay", {0, 0}, {800, 600});
    auto* overlay = full->GetGameObject().AddComponent<Zentrovis>();
    engine::GameObject* target = At("Target", {0, 0, 10});
    auto* marker = target->AddComponent<WaypointWorldMarker>();
    engine::GameObject* plain = At("Plain", {0, 0, 5});

    TutorialHooks::WaypointMarker().Raise(*target, false);
    EXPECT_FALSE(marker->Enabled());
    TutorialHooks::WaypointMarker().Raise(*target, true);
    EXPECT_TRUE(marker->Enabled());
    // This object has no marker component, so the overlay has nothing to switch.
    TutorialHooks::WaypointMarker().Raise(*plain, false);
    EXPECT_TRUE(marker->Enabled()) << "another object's marker is left alone";

    // Disabling the overlay takes its listener off the hook, so the request below changes nothing.
    overlay->SetEnabled(false);
    TutorialHooks::WaypointMarker().Raise(*target, false);
    EXPECT_TRUE(marker->Enabled()) << "no overlay listens while it is off";
}

}  // namespace
}  // namespace game
