/*
 * Fills one order card from the order it is given and lights the icons of the damaged part groups.
 * SetOrder drives the display and passes the part names to SetViewDamage, while SetButtons is left
 * to the caller, who knows whether the order is an offer or already accepted. Start links the
 * accept button to the tutorial. Handles that are not set are skipped, so a card may lack some of
 * its elements.
 */
#include "orders/board/ui_order_cell.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "orders/tutorial/tutorial_manager.hpp"

namespace game {

void UIOrderCell::Describe(engine::TypeBuilder<UIOrderCell>& t) {
    t.Field("orderText", &UIOrderCell::orderText);
    t.Field("coinsTextReward", &UIOrderCell::coinsTextReward);
    t.Field("expText", &UIOrderCell::expText);
    t.Field("car", &UIOrderCell::car);
    t.Field("client", &UIOrderCell::client);
    t.Field("damageDetailView", &UIOrderCell::damageDetailView);
    t.Field("Accept", &UIOrderCell::Accept);
    t.Field("Reject", &UIOrderCell::Reject);
}

void UIOrderCell::Start() {
    if (engine::Button* accept = Accept.Get()) accept->onClick.AddListener(this, &UIOrderCell::Tutor);
}

// A null order clears OrderView but leaves the texts, pictures and icons as they were.
void UIOrderCell::SetOrder(std::shared_ptr<const Order> order) {
    OrderView = std::move(order);
    if (!OrderView) return;
    if (auto* text = orderText.Get()) text->SetText(OrderView->Description.GetString());
    if (auto* image = car.Get()) image->sprite = OrderView->IconCar;
    if (auto* image = client.Get()) image->sprite = OrderView->IconClient;
    if (auto* text = coinsTextReward.Get()) text->SetText(std::to_string(OrderView->Reward));
    if (auto* text = expText.Get()) text->SetText(std::to_string(OrderView->Exp));
    std::vector<std::string> damage;
    for (const Detail& d : OrderView->Breakdowns) damage.push_back(d.PlaceDetail);
    SetViewDamage(damage);
}

void UIOrderCell::SetViewDamage(const std::vector<std::string>& damage) {
    // Cards are reused, so the icons lit for the previous order have to go dark before the new
    // ones are lit.
    for (DamageView& view : damageDetailView)
        if (auto* image = view.image.Get()) image->color = {0.f, 0.f, 0.f, 1.f};
    for (const std::string& part : damage) {
        auto lit = std::find_if(damageDetailView.begin(), damageDetailView.end(), [&](const DamageView& v) {
            return std::find(v.key.begin(), v.key.end(), part) != v.key.end();
        });
        // A part that no group lists lights nothing, and the remaining parts are still handled.
        if (lit == damageDetailView.end()) continue;
        if (auto* image = lit->image.Get()) image->color = {1.f, 1.f, 1.f, 1.f};
    }
}

void UIOrderCell::SetButtons(bool acceptShown, bool rejectShown) {
    if (auto* accept = Accept.Get()) accept->GetGameObject().SetActive(acceptShown);
    if (auto* reject = Reject.Get()) reject->GetGameObject().SetActive(rejectShown);
}

// Both checks can fire on one press, when the first trigger takes the stage from 1 straight to 5.
// At other stages the press leaves the tutorial alone.
void UIOrderCell::Tutor() {
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial) return;
    if (tutorial->currentStageIndex == 1) tutorial->ExternalTrigger();
    // Read again: the first trigger may have moved the stage on.
    if (tutorial->currentStageIndex == 5) tutorial->ExternalTrigger();
}

}  // namespace game
