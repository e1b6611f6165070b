#pragma once
// One part on sale in the repair shop: picture, price, name and buy button.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class DetailsName;

/// The end of the shop tutorial, announced by the repair view
/// (Inventory::Link<IShopTutorial>::Set); a shop cell calls it on every buy press.
class IShopTutorial {
public:
    virtual ~IShopTutorial() = default;
    virtual void EndShopTutorial() = 0;
};

class ShopCell final : public engine::Component {
public:
    using PayAction = std::function<void(ShopCell&)>;

    engine::Handle<engine::Image> icon;
    engine::Handle<engine::TextGraphic> cost;
    engine::Handle<engine::TextGraphic> nameDetail;
    engine::Handle<engine::Button> Pay;

    const std::string& DetailKey() const { return _detailKey; }
    int CostValue() const { return _costValue; }

    /// Shows the part `detailKey` of the current car: its name from `model` (the
    /// identifier when the table has none), picture and price from the car's
    /// catalogue; the buy button calls Click(onPay). A part the car's catalogue
    /// does not know hides picture and price and destroys the cell (false).
    /// `carId` is the car whose catalogue prices it; empty: the current repair order's car.
    bool Init(const std::string& detailKey, std::shared_ptr<const DetailsName> model, PayAction onPay,
              const std::string& carId = {});
    /// onPay(this cell), then the shop tutorial ends, whether or not the purchase succeeds.
    void Click(const PayAction& onPay);

    static void Describe(engine::TypeBuilder<ShopCell>& t) {
        t.Field("icon", &ShopCell::icon);
        t.Field("cost", &ShopCell::cost);
        t.Field("nameDetail", &ShopCell::nameDetail);
        t.Field("Pay", &ShopCell::Pay);
    }

private:
    void OnPayPressed();

    PayAction _onPay;
    std::shared_ptr<const DetailsName> _model;
    std::string _detailKey;
    int _costValue = 0;
};

}  // namespace game
