/*
 * Fills a shop cell for one part and handles its buy press. Init looks the part up in a car's
 * catalogue and either shows its picture and price or destroys the cell; a later press runs the
 * stored pay action and then ends the shop tutorial through Inventory::Link, so the cell needs no
 * knowledge of the repair view.
 */
#include "cars/repair/shop_cell.hpp"

#include <algorithm>
#include <optional>

#include "cars/catalogue/car_details_config.hpp"
#include "cars/catalogue/details_name.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "orders/model/order.hpp"
#include "player/inventory/inventory_links.hpp"

namespace game {
namespace {

// The part as the car sells it (the current order's car when none is named); none (warned) without a car.
std::optional<CarDetail> DetailForCar(engine::World& world, std::string carId, const std::string& detailName) {
    if (carId.empty()) {
        const std::shared_ptr<const Order> order = LoadCarOrder::GetOrder();
        if (!order) {
            engine::LogWarning("ShopCell: no repair order, part '{}' has no picture or price", detailName);
            return std::nullopt;
        }
        carId = order->Car;
    }
    const std::vector<CarDetail> parts = CarDetailsProvider::GetDetailsFor(world, carId);
    // The name must match exactly, including case.
    auto it = std::find_if(parts.begin(), parts.end(), [&](const CarDetail& d) { return d.Name == detailName; });
    if (it == parts.end()) {
        engine::LogWarning("ShopCell: car '{}' has no part '{}' in the parts catalogue", carId, detailName);
        return std::nullopt;
    }
    // Returned as a copy, since the parts list ends with this function.
    return *it;
}

void SetShown(engine::Component* c, bool shown) {
    if (c) c->SetEnabled(shown);
}

}  // namespace

bool ShopCell::Init(const std::string& detailKey, std::shared_ptr<const DetailsName> model, PayAction onPay,
                    const std::string& carId) {
    _detailKey = detailKey;
    _model = std::move(model);
    // Without a name table the part's identifier is shown.
    if (engine::TextGraphic* name = nameDetail.Get()) name->SetText(_model ? _model->NameOf(detailKey) : detailKey);

    const std::optional<CarDetail> detail = DetailForCar(GetWorld(), carId, detailKey);
    if (!detail) {
        SetShown(icon.Get(), false);
        SetShown(cost.Get(), false);
        // After false the caller must not keep the cell, as its object is being destroyed.
        GetWorld().Destroy(&GetGameObject());
        return false;
    }
    if (engine::Image* image = icon.Get()) image->sprite = detail->Image;
    _costValue = detail->Cost;
    if (engine::TextGraphic* price = cost.Get()) price->SetText(std::to_string(_costValue));
    // Switches on whatever the template or an earlier use left disabled.
    SetShown(icon.Get(), true);
    SetShown(cost.Get(), true);
    SetShown(nameDetail.Get(), true);
    SetShown(Pay.Get(), true);
    SetShown(GetGameObject().GetComponent<engine::Image>(), true);

    if (engine::Button* button = Pay.Get()) {
        // Clearing first keeps one press at one purchase when Init runs again on the same cell. It
        // also drops listeners that others added to the button.
        button->onClick.RemoveAllListeners();
        _onPay = std::move(onPay);
        // Bound to this cell's lifetime: a button outside the cell never calls a gone cell.
        button->onClick.AddListener(this, &ShopCell::OnPayPressed);
    }
    return true;
}

void ShopCell::OnPayPressed() { Click(_onPay); }

void ShopCell::Click(const PayAction& onPay) {
    // The purchase runs before the tutorial ends, so the action still sees the tutorial's state.
    if (onPay) onPay(*this);
    // The link is empty when no repair view has announced itself; the purchase has gone through
    // its action by then, and only a warning follows.
    if (IShopTutorial* tutorial = Inventory::Link<IShopTutorial>::Get())
        tutorial->EndShopTutorial();
    else
        engine::LogWarning("ShopCell: no repair view to end the shop tutorial");
}

}  // namespace game
