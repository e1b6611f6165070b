#pragma once
// What the garage tutorial asks of other parts of the game when it enters a
// stage or completes. The tutorial raises these; the class that does the work
// (the world-job spawner, the item inventory, the minimap route display, the
// waypoint marker) subscribes when it exists. With no subscriber the step is
// skipped, as when that class is absent from the scene.
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/event/event.hpp"

namespace game {

/// An item handed to the player by a stage; a receiver sets `accepted`.
struct TutorialItemGrant {
    /// The object of the inventory that should receive it (the tutorial's playerInventory); may be null.
    engine::GameObject* inventory = nullptr;
    std::string key;
    int count = 0;
    bool accepted = false;
};

/// Show or hide the route from the player to `destination` on the minimap.
struct TutorialRouteRequest {
    /// The tutorial's minimapRoutes object; may be null.
    engine::GameObject* routeDisplay = nullptr;
    /// Null when the route is to be stopped and hidden.
    engine::Transform* destination = nullptr;
};

struct TutorialHooks {
    /// Garage stage 0: the spawner places the first tutorial zone (SpawnZoneManager.SpawnTutorialSetup).
    static engine::Event<>& SpawnTutorialSetup();
    /// Garage stage 21: the second tutorial zone (SpawnZoneManager.SpawnTutorialSetup2).
    static engine::Event<>& SpawnTutorialSetup2();
    /// Garage tutorial complete: forget tutorial zones already gone, then start the random
    /// world jobs (SpawnZoneManager.HandleTutorialZoneExpired(none), StartRandomSpawningNow).
    static engine::Event<>& TutorialZonesDone();
    /// Garage stage 1 gives the key item (ViewInventoryDatabase.AddResource).
    static engine::Event<TutorialItemGrant&>& GrantItem();
    /// Garage stages 5, 12, 30 start a route; 6, 15, 22, 31 stop it.
    static engine::Event<const TutorialRouteRequest&>& Route();
    /// The waypoint marker on a stage's target is switched on while the stage is current.
    static engine::Event<engine::GameObject&, bool>& WaypointMarker();
};

}  // namespace game
