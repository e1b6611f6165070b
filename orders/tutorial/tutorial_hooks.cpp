/*
 * Gives the tutorial's hooks their storage. Every accessor keeps its event in a function-local
 * static that is built on the first call, so a subscriber and the tutorial reach the same object
 * whichever of them asks first, and no hook depends on the initialisation order of other globals.
 */
#include "orders/tutorial/tutorial_hooks.hpp"

#include "engine/base/statics.hpp"

namespace game {

engine::Event<>& TutorialHooks::SpawnTutorialSetup() {
    static engine::ResettableStatic<engine::Event<>> ev;
    return *ev;
}

engine::Event<>& TutorialHooks::SpawnTutorialSetup2() {
    static engine::ResettableStatic<engine::Event<>> ev;
    return *ev;
}

engine::Event<>& TutorialHooks::TutorialZonesDone() {
    static engine::ResettableStatic<engine::Event<>> ev;
    return *ev;
}

engine::Event<TutorialItemGrant&>& TutorialHooks::GrantItem() {
    static engine::ResettableStatic<engine::Event<TutorialItemGrant&>> ev;
    return *ev;
}

engine::Event<const TutorialRouteRequest&>& TutorialHooks::Route() {
    static engine::ResettableStatic<engine::Event<const TutorialRouteRequest&>> ev;
    return *ev;
}

engine::Event<engine::GameObject&, bool>& TutorialHooks::WaypointMarker() {
    static engine::ResettableStatic<engine::Event<engine::GameObject&, bool>> ev;
    return *ev;
}

}  // namespace game
