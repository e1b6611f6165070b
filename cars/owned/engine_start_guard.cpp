/*
 * Decides whether a car's engine may run by holding a list of required part ids against the state
 * the car's parts report. IsEngineReady makes the check and keeps the reason for a failure;
 * EvaluateAndApply turns the answer into the lock flag and kills an engine that is running under a
 * lock. Awake has to settle the handles and the id list before OnEnable makes the first check,
 * because that check reads both.
 */
#include "cars/owned/engine_start_guard.hpp"

#include <algorithm>

#include "cars/root/car_selector.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/interface/floating_text_spawner.hpp"

namespace game {

void EngineStartGuard::Describe(engine::TypeBuilder<EngineStartGuard>& t) {
    t.Field("car", &EngineStartGuard::car);
    t.Field("selector", &EngineStartGuard::selector);
    t.Field("requiredEngineDetailIds", &EngineStartGuard::requiredEngineDetailIds);
    t.Field("pollInterval", &EngineStartGuard::pollInterval);
    t.Field("EngineBroke", &EngineStartGuard::EngineBroke);
}

// The selector when there is one; else any other reader of the car's parts on this object.
const IEngineParts* EngineStartGuard::Parts() const {
    if (const CarSelector* parts = selector.Get()) return parts;
    return GetGameObject().GetComponent<IEngineParts>();
}

void EngineStartGuard::Awake() {
    if (!car) car = GetGameObject().GetComponent<Torqa_CarController>();
    if (!selector) selector = GetGameObject().GetComponent<CarSelector>();
    // A list set beforehand is kept; an empty one stays empty when the car has no engine layer.
    if (requiredEngineDetailIds.empty()) RebuildRequiredListFromLayerEnd();
}

// Forced, because the flag starts as false and a car that passes its first check would otherwise
// log nothing.
void EngineStartGuard::OnEnable() { EvaluateAndApply(true); }

void EngineStartGuard::Update() {
    _t += GetWorld().Time().deltaTime;
    if (_t >= pollInterval) _t = 0.0f;
}

void EngineStartGuard::RebuildRequiredListFromLayerEnd() {
    requiredEngineDetailIds.clear();
    const IEngineParts* parts = Parts();
    if (!parts || !parts->HasEngineLayer()) return;
    // The loop keeps the returned vector alive, so an id can be moved out of it once the duplicate
    // search has read it.
    for (std::string& id : parts->EngineLayerPartIds()) {
        if (id.empty()) continue;
        if (std::find(requiredEngineDetailIds.begin(), requiredEngineDetailIds.end(), id) == requiredEngineDetailIds.end())
            requiredEngineDetailIds.push_back(std::move(id));
    }
}

void EngineStartGuard::Refuse(std::string reason, bool crashedPanel) {
    _lastReason = std::move(reason);
    engine::LogInfo("[EngineStartGuard] {}", _lastReason);
    FloatingTextSpawner* toasts = FloatingTextSpawner::Instance();
    // Without a spawner the refusal is still stored and logged; only the display is skipped.
    if (!toasts) return;
    const std::string text = EngineBroke.GetString();
    if (crashedPanel) toasts->ActivePanel_CrashedEngine(true, text);
    else toasts->SpawnFloatingText(text);
}

bool EngineStartGuard::IsEngineReady() {
    _lastReason.clear();
    const IEngineParts* parts = Parts();
    if (!parts || !parts->HasEngineLayer()) {
        // Set directly rather than through Refuse, so this failure shows the player nothing.
        _lastReason = "no selector/layerEnd";
        return false;
    }
    // The first failing id ends the check, so the order of the list decides which reason is
    // reported.
    for (const std::string& id : requiredEngineDetailIds) {
        if (id.empty()) continue;
        const std::optional<EnginePartState> part = parts->FindPart(id);
        if (!part) {
            Refuse("missing slot " + id, false);
            return false;
        }
        if (!part->underEngineLayer) continue;
        // Tested before the breakdown: a part both missing and broken is reported as not set.
        if (!part->active || part->missing) {
            Refuse("detail not set: " + id, false);
            return false;
        }
        if (part->broken) {
            Refuse("detail broken: " + id, true);
            return false;
        }
    }
    return true;
}

void EngineStartGuard::EvaluateAndApply(bool force) {
    if (IsEngineReady()) {
        if (_engineLocked || force) engine::LogInfo("[EngineStartGuard] unlock engine");
        _engineLocked = false;
        return;
    }
    if (!_engineLocked || force) engine::LogInfo("[EngineStartGuard] lock engine: {}", _lastReason);
    _engineLocked = true;
    if (Torqa_CarController* controller = car.Get(); controller && controller->EngineRunning()) controller->KillEngine();
}

}  // namespace game
