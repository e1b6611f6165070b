#pragma once
// One customer tuning job as authored in the tuning order asset. Readers share
// one record object per order, so records are compared by identity.
#include <string>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "frame/scene_flow/car_type_enum.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

/// One required part of a tuning order.
struct TuningOrder {
    /// For a wheel requirement, the wheels that must be fitted.
    std::vector<std::string> WheelNames;
    /// Key of the tuning part that must be fitted.
    std::string NameDetail;
    /// Label of the place on the car.
    TranslatableString PlaceDetail;
    /// Sprite asset name.
    std::string Icon;
    TuningDetailType DetailType = TuningDetailType::None;

    static void Describe(engine::TypeBuilder<TuningOrder>& t) {
        t.Field("WheelNames", &TuningOrder::WheelNames);
        t.Field("NameDetail", &TuningOrder::NameDetail);
        t.Field("PlaceDetail", &TuningOrder::PlaceDetail);
        t.Field("Icon", &TuningOrder::Icon);
        t.Field("DetailType", &TuningOrder::DetailType);
    }
};

struct TuningOrderData {
    /// Sprite asset names for the order card.
    std::string ClientIcon;
    std::string CarIcon;
    game::CarTypeEnum CarTypeEnum = game::CarTypeEnum::None;
    /// Unique; the accepted order is saved by this key.
    std::string OrderKey;
    /// Key of the car in the car catalogue.
    std::string CarName;
    TranslatableString DescriptionOrder;
    /// Time limit in game hours.
    int TimeForOrderHours = 0;
    /// The player level whose board offers this order.
    int LevelOrder = 0;
    int RewardCoin = 0;
    int Exp = 0;
    /// Money charged on refusal or time-out.
    int PenaltyRefusal = 0;
    std::vector<TuningOrder> Orders;

    static void Describe(engine::TypeBuilder<TuningOrderData>& t) {
        t.Field("ClientIcon", &TuningOrderData::ClientIcon);
        t.Field("CarIcon", &TuningOrderData::CarIcon);
        t.Field("CarTypeEnum", &TuningOrderData::CarTypeEnum);
        t.Field("OrderKey", &TuningOrderData::OrderKey);
        t.Field("CarName", &TuningOrderData::CarName);
        t.Field("DescriptionOrder", &TuningOrderData::DescriptionOrder);
        t.Field("TimeForOrderHours", &TuningOrderData::TimeForOrderHours);
        t.Field("LevelOrder", &TuningOrderData::LevelOrder);
        t.Field("RewardCoin", &TuningOrderData::RewardCoin);
        t.Field("Exp", &TuningOrderData::Exp);
        t.Field("PenaltyRefusal", &TuningOrderData::PenaltyRefusal);
        t.Field("Orders", &TuningOrderData::Orders);
    }
};

}  // namespace game
