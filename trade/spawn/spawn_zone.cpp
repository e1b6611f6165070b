/*
 * Runs one spawn zone from its set-up to its removal. Initialize stores the settings and adds a
 * sphere trigger; Update then counts the time down while nobody is inside and the car is not
 * taken. The trigger callbacks track presence, and both the countdown and the player's exit after
 * taking the car lead to Expire. Expire tells the listeners, then destroys the linked garage and
 * the zone itself.
 */
#include "trade/spawn/spawn_zone.hpp"

#include <cmath>

#include "driving/overlay/minimap_renderer.hpp"
#include "driving/overlay/minimap_routes.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "trade/spawn/spawn_zone_manager.hpp"

namespace game {
namespace {

constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kVehicleTag = "Torqa_Vehicle";

// The tag of what touched the zone: the collider's own object, else the body it belongs to.
bool Tagged(const engine::Collider& other, std::string_view tag) {
    // The own object's tag is enough; the body is asked only when that fails, and a collider with
    // neither gives false.
    if (other.GetGameObject().CompareTag(tag)) return true;
    const engine::Rigidbody* body = other.AttachedRigidbody();
    return body && body->GetGameObject().CompareTag(tag);
}

}  // namespace

void SpawnZone::Describe(engine::TypeBuilder<SpawnZone>& t) {
    t.Field("lifetime", &SpawnZone::lifetime);
    t.Field("highlightColor", &SpawnZone::highlightColor);
    t.Field("Sedan", &SpawnZone::Sedan);
    t.Field("Suv", &SpawnZone::Suv);
    t.Field("SportCar", &SpawnZone::SportCar);
    t.Field("Coupe", &SpawnZone::Coupe);
    t.Field("FindingZone", &SpawnZone::FindingZone);
    t.Field("CarConfig", &SpawnZone::CarConfig);
}

void SpawnZone::Initialize(const ZoneConfig& cfg, int configIndex, MinimapRenderer* minimap,
                           engine::GameObject* infoPanel, std::function<void()> onExpire, int spawnPointIndex,
                           glm::vec3 prefabPos, float zoneRadius, engine::GameObject* garage,
                           float initialTimeRemaining, bool isFirstTutorial) {
    // These two are refreshed on every call. The rest is set once, since a repeated run would add
    // a second trigger and restart the countdown.
    _isFirstTutorial = isFirstTutorial;
    _zoneCenter = prefabPos;
    if (_initialized) return;
    _initialized = true;
    _configIndex = configIndex;
    _spawnPointIndex = spawnPointIndex;
    _onExpired = std::move(onExpire);
    _minimapRenderer = minimap;
    _infoPanelUI = infoPanel;
    _linkedGarage = garage;
    _zoneRadius = zoneRadius;
    // The title is resolved to text here, once; a type without a case of its own gets "Zone".
    switch (cfg.type) {
        case CarType::Sedan: _zoneTitle = Sedan.GetString(); break;
        case CarType::SUV: _zoneTitle = Suv.GetString(); break;
        case CarType::SportCar: _zoneTitle = SportCar.GetString(); break;
        case CarType::Coupe: _zoneTitle = Coupe.GetString(); break;
        default: _zoneTitle = "Zone"; break;
    }
    // A positive value continues an earlier countdown, such as 40 for 40 seconds left; zero or
    // less starts with the full lifetime.
    _timeRemaining = initialTimeRemaining > 0.f ? initialTimeRemaining : lifetime;
    auto* trigger = GetGameObject().AddComponent<engine::SphereCollider>();
    trigger->SetRadius(zoneRadius);
    trigger->SetIsTrigger(true);
    _triggerCollider = trigger;
}

// Gives an empty list when no breakdowns are set, and leaves out entries that name no place.
std::vector<Detail> SpawnZone::GetBreakdownsAsDetails() const {
    std::vector<Detail> details;
    if (!_breakdownsDTO) return details;
    for (const DetailDTO& dto : *_breakdownsDTO)
        if (!dto.placeDetail.empty()) details.emplace_back(dto.placeDetail, dto.breakdown, dto.missing);
    return details;
}

void SpawnZone::Update() {
    if (!_initialized || _expired) return;
    // The time stands still while the player is inside or once the car is taken; in the latter
    // case OnTriggerExit ends the zone. With 0.01 s left, a frame of 0.016 s goes below zero and
    // the zone expires in that same frame.
    if (_timeRemaining > 0.f && !_isPlayerInside && !_carTaken) _timeRemaining -= GetWorld().Time().deltaTime;
    if (_timeRemaining <= 0.f) Expire();
}

void SpawnZone::OnTriggerEnter(engine::Collider& other) {
    if (!Tagged(other, kPlayerTag) && !Tagged(other, kVehicleTag)) return;
    // Tested before the flag is set, so the text appears on the first entry only: the player and
    // his vehicle can both touch the trigger, and the second one finds the flag already set.
    if (!_isPlayerInside && !_isFirstTutorial) FloatingTextSpawner::Spawn(FindingZone.GetString());
    _isPlayerInside = true;
    engine::LogInfo("Zone isPlayerInside");
    if (SpawnZoneManager* spawner = SpawnZoneManager::Instance())
        if (MinimapRoutes* routes = spawner->minimapRoutes.Get()) routes->StopRoute();
    TutorialManager::TriggerAt(21);
}

void SpawnZone::OnTriggerExit(engine::Collider& other) {
    // Only the player on foot leaving counts: he may step out of his car inside the zone.
    if (!Tagged(other, kPlayerTag)) return;
    _isPlayerInside = false;
    // A taken car keeps the zone alive until the player has walked out of it.
    if (_carTaken) Expire();
}

void SpawnZone::Expire() {
    if (_expired) return;
    // Set before the callbacks, so a listener that leads back here returns at once and nothing is
    // reported or destroyed twice.
    _expired = true;
    engine::LogInfo("SpawnZone - Expire");
    // Listeners run before anything is destroyed, so the zone handed to the manager still exists
    // during the call.
    if (_onExpired) _onExpired();
    if (SpawnZoneManager* spawner = SpawnZoneManager::Instance()) spawner->HandleTutorialZoneExpired(this);
    engine::World& world = GetWorld();
    // The garage may already be gone, in which case the handle gives null and only the zone is
    // destroyed.
    if (engine::GameObject* garage = _linkedGarage.Get()) world.Destroy(garage);
    world.Destroy(&GetGameObject());
}

}  // namespace game
