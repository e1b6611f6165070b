#pragma once
// A timed pick-up zone around a locked garage: it counts down while the
// player is outside and the car is still inside, pauses while he is in it,
// stops for good once the car is taken, and ends (with its garage) when the
// time runs out or the player walks away with the car.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "driving/overlay/minimap_renderer.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"
#include "trade/spawn/zone_records.hpp"

namespace game {

class SpawnZone final : public engine::Component {
public:
    /// Seconds a zone lasts when it is given no time of its own.
    float lifetime = 60.f;
    glm::vec4 highlightColor{1.f, 0.f, 0.f, 1.f};
    TranslatableString Sedan;
    TranslatableString Suv;
    TranslatableString SportCar;
    TranslatableString Coupe;
    TranslatableString FindingZone;
    /// Resource name of the car data; written to the zone save only.
    std::string CarConfig;

    /// The centre is always taken; the rest only on the first call. A time of 0 or below
    /// gives the full lifetime.
    void Initialize(const ZoneConfig& cfg, int configIndex, MinimapRenderer* minimap, engine::GameObject* infoPanel,
                    std::function<void()> onExpire, int spawnPointIndex, glm::vec3 prefabPos, float zoneRadius,
                    engine::GameObject* garage, float initialTimeRemaining, bool isFirstTutorial);

    glm::vec3 ZoneCenter() const { return _zoneCenter; }
    void SetZoneCenter(glm::vec3 center) { _zoneCenter = center; }
    float TimeRemaining() const { return _timeRemaining; }
    engine::GameObject* LinkedGarage() const { return _linkedGarage.Get(); }
    int ConfigIndex() const { return _configIndex; }
    int SpawnPointIndex() const { return _spawnPointIndex; }
    const std::string& ZoneTitle() const { return _zoneTitle; }
    bool IsPlayerInside() const { return _isPlayerInside; }
    bool Initialized() const { return _initialized; }

    /// The car was loaded onto the tow truck: the countdown stops for good.
    void NotifyCarTaken() { _carTaken = true; }
    void SetBreakdownsDTO(std::optional<std::vector<DetailDTO>> list) { _breakdownsDTO = std::move(list); }
    std::optional<std::vector<DetailDTO>> GetBreakdownsDTO() const { return _breakdownsDTO; }
    /// The stored entries with a part id, in order; empty when nothing is stored.
    std::vector<Detail> GetBreakdownsAsDetails() const;
    /// Ends the zone: its expiry action, the spawner's tutorial bookkeeping, then the garage
    /// and the zone go. Once only.
    void Expire();

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<SpawnZone>& t);

private:
    glm::vec3 _zoneCenter{0.f};
    int _configIndex = -1;
    int _spawnPointIndex = -1;
    std::optional<std::vector<DetailDTO>> _breakdownsDTO;
    engine::Handle<MinimapRenderer> _minimapRenderer;
    engine::Handle<engine::GameObject> _infoPanelUI;
    std::function<void()> _onExpired;
    std::string _zoneTitle;
    float _timeRemaining = 0.f;
    float _zoneRadius = 0.f;
    bool _isPlayerInside = false;
    bool _carTaken = false;
    engine::Handle<engine::SphereCollider> _triggerCollider;
    engine::Handle<engine::GameObject> _linkedGarage;
    bool _initialized = false;
    bool _isFirstTutorial = false;
    bool _expired = false;
};

}  // namespace game
