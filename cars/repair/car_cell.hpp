#pragma once
// The fitting cell: a car part dropped from the parts strip onto the car. It
// finds the car's slot for the part, shows the part, and either fits it at
// once (a part without bolts) or hands it to the bolt machine to be screwed on.
//
// A plain object of the repair scene's container; the strip's drag and drop
// reaches it through Instance().
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "cars/parts/detail_data.hpp"
#include "engine/core/handle.hpp"
#include "engine/di/di_interfaces.hpp"

namespace game {

class DetailView;
class ViewInventory;

/// The strip's parts as they were when the repair scene opened (a tuning run's taken-off base
/// parts arrive before that, through the stash), and how many of them were fitted since. Strip
/// parts carry no mark of where they came from; this tells them apart by count.
class OpeningStock {
public:
    using Counts = std::map<std::string, int, std::less<>>;
    explicit OpeningStock(Counts counts = {}) : _opening(std::move(counts)) {}

    /// A unit of `partId` is fitted while the strip holds `inStrip` of that id, the fitted unit
    /// included. Parts that came into the strip during the scene are used first. When the
    /// fitted unit was one of the opening parts: how many of those are still loose after it;
    /// otherwise none.
    std::optional<int> Fit(std::string_view partId, int inStrip);

private:
    Counts _opening;
    Counts _fitted;
};

class CarCell final : public engine::IInjectable, public engine::IInitializable, public engine::IDisposable {
public:
    /// The scene's fitting cell; null outside the repair scene.
    static CarCell* Instance();

    /// Fits `dValue` (the record of the dragged strip part); true when the part was placed on
    /// the car. The caller then takes one unit out of the dragged stack.
    bool AddDetail(const DetailData* dValue);

    void Inject(engine::DiContainer& container) override;
    /// Becomes Instance and notes what the strip held when the scene opened.
    void Initialize() override;
    void Dispose() override;

private:
    /// The stored base part of a tuning run that fitting `partId` uses up, if any.
    void SettleTuningWarehouse(const std::string& partId);
    /// Units per part id in the strip, over its occupied slots.
    OpeningStock::Counts StripCounts() const;
    void ShowFittedAtOnce(DetailView& part);
    void ShowScrewingOn(DetailView& part);

    engine::Handle<ViewInventory> _viewInventory;
    OpeningStock _opening;
};

}  // namespace game
