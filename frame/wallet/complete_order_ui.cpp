/*
 * Announces a finished order as a floating toast and, separately, fills the reward labels and
 * switches between two titles. Awake publishes the component as the shared instance, which Level
 * looks up when an order ends. Label handles are resolved at each use, so an unset label is passed
 * over.
 */
#include "frame/wallet/complete_order_ui.hpp"

#include <string>

#include "engine/base/statics.hpp"
#include "frame/interface/floating_text_spawner.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<CompleteOrderUI>> gInstance;

void SetShown(const engine::Handle<engine::TextGraphic>& label, bool shown) {
    if (engine::TextGraphic* l = label.Get()) l->GetGameObject().SetActive(shown);
}
}  // namespace

CompleteOrderUI* CompleteOrderUI::Instance() { return gInstance->Get(); }

void CompleteOrderUI::Awake() { *gInstance = this; }

void CompleteOrderUI::CompleteOrder(int /*Money*/, int /*Exp*/) { FloatingTextSpawner::Spawn(OrderComplete.GetString()); }

void CompleteOrderUI::CompleteTuningOrder(int /*Money*/, int /*Exp*/) {
    FloatingTextSpawner::Spawn(OrderComplete.GetString());
}

void CompleteOrderUI::ShowExpAndCoin(int Money, int Exp) {
    if (engine::TextGraphic* money = MoneyReward.Get()) money->SetText(std::to_string(Money));
    if (engine::TextGraphic* exp = ExpReward.Get()) exp->SetText(std::to_string(Exp));
}

void CompleteOrderUI::SetActiveBaseTitle(bool active) {
    // The titles exclude each other: true shows the base one and hides the tuning one.
    SetShown(TitleBaseOrderText, active);
    SetShown(TitleTuningOrderText, !active);
}

}  // namespace game
