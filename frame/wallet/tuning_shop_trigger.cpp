#include "frame/wallet/tuning_shop_trigger.hpp"

#include "engine/physics/collider.hpp"
#include "orders/tutorial/tutorial_manager.hpp"

namespace game {
namespace {
bool IsPlayer(engine::Collider& other) { return other.GetGameObject().CompareTag("Player"); }
}  // namespace

void TuningShopTrigger::SetPlayersUI(bool visible) {
    for (const auto& handle : PlayersUI)
        if (engine::GameObject* ui = handle.Get()) ui->SetActive(visible);
}

void TuningShopTrigger::OffUI() { SetPlayersUI(true); }

void TuningShopTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Advances only a running tutorial that waits at the shop stage.
    TutorialManager::TriggerAt(kShopTutorialStage);
    SetPlayersUI(false);
    if (engine::Button* shop = ShopTuning.Get()) shop->onClick.Invoke();
}

void TuningShopTrigger::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    OffUI();
    // Raised even when the window is not open: closing a closed window is harmless.
    if (engine::Button* close = CloseView.Get()) close->onClick.Invoke();
}

}  // namespace game
