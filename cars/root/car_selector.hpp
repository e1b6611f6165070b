#pragma once
// The root of every car template: finds the car's parts, indexes them by part
// identifier, applies breakdowns and start tuning, restores and saves fittings,
// switches the model layers of the repair scene and sums the car's stats.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cars/owned/engine_start_guard.hpp"
#include "cars/parts/car_stats.hpp"
#include "cars/root/i_car_visual.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {

class DetailView;
class TuningDetailsConfig;

class CarSelector final : public engine::Component, public ICarVisual, public IEngineParts {
public:
    /// Resource name of the tuning catalogue that resolves tuning keys.
    std::string config;

    engine::Handle<engine::GameObject> LayerMain;
    engine::Handle<engine::GameObject> LayerMid;
    engine::Handle<engine::GameObject> LayerEnd;

    void ApplyBreakdowns(const std::vector<Detail>& breakdowns) override;
    /// Fits (shown, not missing) or removes (hidden, missing) one part.
    void SetDetailActive(DetailView* dv, bool active);
    void ToggleDetailById(std::string_view detailId, bool active);
    void HelpBTNLogick();
    void EndLayerSetActive(bool active);
    /// The fitting of the accepted tuning order's car.
    void LoadDetails();
    void LoadDetails_OwnedCar(std::string_view id);
    void SaveDetails(std::string_view id);
    void UpdateOwnedCarBreakdownsFromVisual();
    /// The breakdowns the visible parts show: hidden or missing parts and broken ones.
    std::vector<Detail> BreakdownsFromVisual() const;
    void ApplyStartTuning(std::span<const std::string> tuningKeys);
    /// Over the parts whose own object is active, each value cut toward zero.
    int SumStat(const std::function<float(const CarStats&)>& selector) const;

    /// Every part in hierarchy order, inactive ones included (fixed on creation).
    std::vector<DetailView*> Details() const;
    /// Null for an empty or unknown identifier.
    DetailView* FindDetail(std::string_view detailId) const;
    /// The catalogue named by `config`; null when unset or missing.
    const TuningDetailsConfig* Config();

    // The engine lock reads the engine layer and the part views through these.
    bool HasEngineLayer() const override;
    std::optional<EnginePartState> FindPart(std::string_view id) const override;
    std::vector<std::string> EngineLayerPartIds() const override;

    void Awake() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<CarSelector>& t) {
        t.Field("config", &CarSelector::config);
        t.Field("LayerMain", &CarSelector::LayerMain);
        t.Field("LayerMid", &CarSelector::LayerMid);
        t.Field("LayerEnd", &CarSelector::LayerEnd);
    }

private:
    void CollectDetails();
    /// Details(), or the views under the car now when they were not collected yet (the guard
    /// beside it may wake first).
    std::vector<DetailView*> CurrentDetails() const;
    bool UnderEngineLayer(const DetailView& part) const;
    void BuildIndex();
    void LogDetailEvent(const CarSelector& car, const std::string& detailId, bool active);
    /// The part a saved record belongs to: by its identifier, or by its
    /// position when it has none. Null (logged with `context`) when none.
    DetailView* PartForRecord(const TuningCarStorage::DetailsData& record, std::size_t index,
                              std::string_view context) const;

    std::vector<engine::Handle<DetailView>> _detailViews;
    std::unordered_map<std::string, engine::Handle<DetailView>> _byId;
    bool _collected = false;
    bool _isSelect = false;
    std::shared_ptr<const TuningDetailsConfig> _config;
    std::string _configName;
};

}  // namespace game
