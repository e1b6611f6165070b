#pragma once
// The order-completion notice: a toast of OrderComplete's text (the amounts
// are not shown), plus a reward panel that scenes may fill.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

class CompleteOrderUI final : public engine::Component {
public:
    /// The one created last; null when none is alive.
    static CompleteOrderUI* Instance();

    engine::Handle<engine::GameObject> CompleteOrdersPanel;
    engine::Handle<engine::TextGraphic> TitleBaseOrderText;
    engine::Handle<engine::TextGraphic> TitleTuningOrderText;
    engine::Handle<engine::TextGraphic> MoneyReward;
    engine::Handle<engine::TextGraphic> ExpReward;
    TranslatableString OrderComplete;

    void CompleteOrder(int Money, int Exp);
    void CompleteTuningOrder(int Money, int Exp);
    void ShowExpAndCoin(int Money, int Exp);
    void SetActiveBaseTitle(bool active);

    void Awake() override;

    static void Describe(engine::TypeBuilder<CompleteOrderUI>& t) {
        t.Field("CompleteOrdersPanel", &CompleteOrderUI::CompleteOrdersPanel);
        t.Field("TitleBaseOrderText", &CompleteOrderUI::TitleBaseOrderText);
        t.Field("TitleTuningOrderText", &CompleteOrderUI::TitleTuningOrderText);
        t.Field("MoneyReward", &CompleteOrderUI::MoneyReward);
        t.Field("ExpReward", &CompleteOrderUI::ExpReward);
        t.Field("OrderComplete", &CompleteOrderUI::OrderComplete);
    }
};

}  // namespace game
