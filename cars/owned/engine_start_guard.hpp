#pragma once
// The engine lock of a drivable car: the engine may start only while every
// required engine part is fitted and unbroken. The vehicle package asks
// IsEngineReady before each start; when the guard is enabled it checks once
// and stops a running engine that may not run.
//
// The guard reads the car's parts through IEngineParts, which the car's
// CarSelector implements (its engine layer and part views).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

class CarSelector;
class Torqa_CarController;

/// One part view as the guard needs to see it.
struct EnginePartState {
    /// The view lies under the car's engine layer.
    bool underEngineLayer = false;
    /// The view's own object is active.
    bool active = true;
    /// The view has no part record, or its record says the part is missing.
    bool missing = false;
    /// The record's breakdown is not None.
    bool broken = false;
};

/// The car's parts as the engine lock reads them; implemented by the car model's root
/// component on the same object as the guard.
class IEngineParts {
public:
    virtual ~IEngineParts() = default;
    /// The car has an engine layer.
    virtual bool HasEngineLayer() const = 0;
    /// The first part view (inactive ones included) whose record has this id; none when the
    /// car has no view of that id.
    virtual std::optional<EnginePartState> FindPart(std::string_view id) const = 0;
    /// Ids of the views with a record under the engine layer (inactive ones included), each
    /// once, in the order they are found.
    virtual std::vector<std::string> EngineLayerPartIds() const = 0;
};

class EngineStartGuard final : public engine::Component {
public:
    /// The car's controller; the one on this object when unset.
    engine::Handle<Torqa_CarController> car;
    /// The car's parts; the one on this object when unset.
    engine::Handle<CarSelector> selector;
    /// Parts that must be fitted and unbroken; taken from the engine layer when empty at creation.
    std::vector<std::string> requiredEngineDetailIds;
    /// Seconds; the poll timer restarts at this (it triggers nothing else).
    float pollInterval = 0.25f;
    /// Shown to the player when a start is refused.
    TranslatableString EngineBroke;

    bool EngineLocked() const { return _engineLocked; }
    /// Why the last check failed; empty after a pass.
    const std::string& LastReason() const { return _lastReason; }

    /// True when the engine may start. A refusal sets LastReason and shows the player why.
    bool IsEngineReady();
    /// Locks or unlocks by IsEngineReady; logs a change (always with force) and stops a running
    /// engine that is locked.
    void EvaluateAndApply(bool force);
    /// Required ids = the part ids under the engine layer.
    void RebuildRequiredListFromLayerEnd();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<EngineStartGuard>& t);

private:
    const IEngineParts* Parts() const;
    void Refuse(std::string reason, bool crashedPanel);

    bool _engineLocked = false;
    std::string _lastReason;
    float _t = 0.0f;
};

}  // namespace game
