/*
 * Draws one part of the repair strip and passes it on when it is dragged or dropped. SetIcon turns
 * Name into a record if there is none, then draws either the tuning look or the shop look, and
 * sets the damage badge last. The record in DetailContent drives all later steps: comparison, the
 * copy for the drag image and the offer to the fitting cell.
 */
#include "cars/inventory/cells/view_cell_notif_repair.hpp"

#include "cars/catalogue/car_details_config.hpp"
#include "cars/catalogue/tuning_details_config.hpp"
#include "cars/inventory/cells/part_cell_lookups.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/car_cell.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {
using part_cells::Show;

// Names and shop rows are filed under slot ids, not tuning keys. A cell named "bmw_hood_carbon"
// whose record has Detail "hood" is therefore looked up as "hood"; a stock part is looked up by
// its Name.
std::string ViewCellNotifRepair::LookupId() const {
    if (DetailContent && !DetailContent->TunningDetailKey.empty()) return DetailContent->Detail;
    return Name;
}

void ViewCellNotifRepair::ShowShopRow(const std::string& partId, bool hideWhenMissing) {
    const CarDetail* row = part_cells::ShopRowForCurrentCar(GetWorld(), partId);
    if (!row) {
        // SetIcon passes true, so a part without a row does not keep the picture of an earlier
        // one. SetIcon_InteractiveCell passes false and leaves the present look alone.
        if (hideWhenMissing) {
            Show(icon.Get(), false);
            Show(priceText.Get(), false);
        }
        return;
    }
    if (engine::Image* image = icon.Get()) {
        Show(image, true);
        image->sprite = row->Image;
    }
    if (engine::TextGraphic* price = priceText.Get()) {
        Show(price, true);
        price->SetText(std::to_string(row->Cost));
    }
}

void ViewCellNotifRepair::SetIcon() {
    if (Name.empty()) {
        ClearIcon();
        return;
    }
    // Has to come before LookupId and the log line: the first reads the tuning key from the
    // record, the second dereferences it unchecked.
    EnsureDetailContentSafe();
    const std::string id = LookupId();
    engine::LogInfo("DetailContent.TunningDetailKey = {}", DetailContent->TunningDetailKey);
    const std::optional<std::string> name = part_cells::DisplayName(GetWorld(), model, id);

    if (!DetailContent->TunningDetailKey.empty() && _tuningConfig) {
        const TuningDetailData* tuning = part_cells::TuningRecord(_tuningConfig.get(), DetailContent->TunningDetailKey);
        // A record without an icon falls through to the shop look below, as does a key the
        // catalogue does not know.
        if (tuning && !tuning->Icon.empty()) {
            if (engine::Image* image = icon.Get()) {
                Show(image, true);
                image->sprite = tuning->Icon;
            }
            if (engine::TextGraphic* text = textDetail.Get(); text && name) text->SetText(*name);
            Show(priceText.Get(), false);
            engine::LogInfo("t.DescriptionDetail = {}", tuning->DescriptionDetail.GetString());
            SetBreak(DetailContent->BreakType);
            return;
        }
    }
    // A stock part, or a tuning part the catalogue cannot picture: the look of the slot's own part.
    if (engine::TextGraphic* text = textDetail.Get(); text && name) text->SetText(*name);
    ShowShopRow(id, true);
    SetBreak(DetailContent->BreakType);
}

void ViewCellNotifRepair::SetIcon_InteractiveCell() {
    if (!DetailContent) return;
    ShowShopRow(LookupId(), false);
}

// Tries the tuning catalogue, then the car in the scene, and finally makes a bare undamaged record
// from Name. An existing record is kept, and afterwards DetailContent is set in every case.
void ViewCellNotifRepair::EnsureDetailContentSafe() {
    if (DetailContent) return;
    if (const TuningDetailData* tuning = part_cells::TuningRecord(_tuningConfig.get(), Name)) {
        DetailData data = tuning->DetailData;
        // The key marks the record as a tuning part for SetIcon and LookupId. Mesh, material and
        // type are taken from the tuning record around the part data, so that the copy describes
        // the fitted look by itself.
        data.TunningDetailKey = Name;
        data.baseMesh = tuning->Mesh;
        data.baseMaterial = tuning->MeshMaterial;
        data.DetailType = tuning->DetailType;
        DetailContent = std::move(data);
        return;
    }
    if (const DetailView* part = LoadCarOrder::FindOnName(Name).Get()) {
        DetailContent = part->GetDetailData();  // a copy: the car part keeps its own record
        return;
    }
    DetailContent = DetailData(Name, "", TuningDetailType::None, "", "", EBreak::None);
}

void ViewCellNotifRepair::SetBreak(EBreak state) {
    // Each badge has its own comparison, so one call both shows the new badge and hides the
    // previous one.
    Show(n_none.Get(), state == EBreak::None);
    Show(n_replace.Get(), state == EBreak::Replacement);
    Show(n_repair.Get(), state == EBreak::Repair);
}

void ViewCellNotifRepair::ClearIcon() {
    DetailContent.reset();
    Show(icon.Get(), false);
    Show(priceText.Get(), false);
}

bool ViewCellNotifRepair::IsEquals(const Inventory::InteractiveCell* other) const {
    const auto* part = dynamic_cast<const ViewCellNotifRepair*>(other);
    if (!part || !DetailContent || !part->DetailContent) return false;
    return DetailContent->IsEquals(*part->DetailContent);
}

void ViewCellNotifRepair::SelectForDrag(Inventory::InteractiveCell& dragImage) {
    LoadCarOrder::SetSelectDetail(DetailContent);
    // The pointer form of the cast gives null for another kind of cell, which then receives
    // nothing; the scene's selection is already set by that time.
    if (auto* drag = dynamic_cast<ViewCellNotifRepair*>(&dragImage)) {
        drag->DetailContent = DetailContent;
        // The catalogue has to be handed over before SetIcon runs, or a tuning part would be drawn
        // with the stock look.
        drag->_tuningConfig = _tuningConfig;
        // The drag image got its key before the record; only now can it show name and badge.
        if (!drag->Name.empty()) drag->SetIcon();
    }
}

bool ViewCellNotifRepair::OfferToCar() {
    CarCell* fitting = CarCell::Instance();
    // The checks stop at the first failure, so AddDetail is called only with a record and a
    // fitting cell present. It receives the address of this cell's own record, not a copy.
    return DetailContent && fitting && fitting->AddDetail(&*DetailContent);
}

void ViewCellNotifRepair::Describe(engine::TypeBuilder<ViewCellNotifRepair>& t) {
    t.Base<Inventory::InteractiveCell>();
    t.Field("icon", &ViewCellNotifRepair::icon);
    t.Field("priceText", &ViewCellNotifRepair::priceText);
    t.Field("n_none", &ViewCellNotifRepair::n_none);
    t.Field("n_repair", &ViewCellNotifRepair::n_repair);
    t.Field("n_replace", &ViewCellNotifRepair::n_replace);
    t.Field("textDetail", &ViewCellNotifRepair::textDetail);
    t.Field("model", &ViewCellNotifRepair::model);
    t.Field("DetailContent", &ViewCellNotifRepair::DetailContent);
}

}  // namespace game
