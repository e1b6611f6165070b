#pragma once
// The stack view of one car part in the repair scene's parts strip: on top of
// the key and count it carries the part's record and shows the part's
// picture, price, name and a badge for its damage.
#include <memory>
#include <optional>
#include <string>

#include "cars/parts/detail_data.hpp"
#include "player/inventory/interactive_cell.hpp"
#include "player/inventory/inventory_links.hpp"

namespace engine {
class Image;
class TextGraphic;
}  // namespace engine

namespace game {

class TuningDetailsConfig;

class ViewCellNotifRepair final : public Inventory::InteractiveCell, public Inventory::ICarPartStack {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::TextGraphic> priceText;
    /// Damage badges for None, Repair and Replacement.
    engine::Handle<engine::Image> n_none;
    engine::Handle<engine::Image> n_repair;
    engine::Handle<engine::Image> n_replace;
    engine::Handle<engine::TextGraphic> textDetail;
    /// Name of the part names table (content resource).
    std::string model = "DetailsName";
    /// The part; for a tuning part its Detail is the slot it replaces and its
    /// tuning key the part's key. Always this view's own copy.
    std::optional<DetailData> DetailContent;

    /// The catalogue that tells tuning keys; the grid sets it before each redraw.
    void SetTuningCinfig(std::shared_ptr<const TuningDetailsConfig> config) { _tuningConfig = std::move(config); }
    /// Full redraw: record, picture, name, price, badge.
    void SetIcon();
    /// Light redraw after a view or count change: picture and price.
    void SetIcon_InteractiveCell();
    /// Makes a record when the view has none.
    void EnsureDetailContentSafe();
    /// Shows the one badge of `state`; a value outside the three hides all.
    void SetBreak(EBreak state);
    void ClearIcon() override;
    /// Another car-part view of this kind holding the same part with the same damage.
    bool IsEquals(const Inventory::InteractiveCell* other) const override;
    void UpdateView() override { SetIcon_InteractiveCell(); }

    void SelectForDrag(Inventory::InteractiveCell& dragImage) override;
    bool OfferToCar() override;

    static void Describe(engine::TypeBuilder<ViewCellNotifRepair>& t);

private:
    /// The id to look the part up by: the key for a stock part, the replaced slot for a tuning part.
    std::string LookupId() const;
    void ShowShopRow(const std::string& partId, bool hideWhenMissing);

    std::shared_ptr<const TuningDetailsConfig> _tuningConfig;
};

}  // namespace game
