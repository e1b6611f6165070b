#include "orders/station/tuning_manager.hpp"

#include "cars/owned/owned_car_component.hpp"
#include "engine/ui/button.hpp"

namespace game {

void TuningManager::ReleaseHandOver() {
    _carComponent = nullptr;
    CarId.clear();
    _initialBreakdowns.reset();
}

void TuningManager::Awake() {
    if (!ClaimInstance()) return;
}

void TuningManager::Describe(engine::TypeBuilder<TuningManager>& t) {
    t.Field("CarId", &TuningManager::CarId);
    t.Field("IsTuning", &TuningManager::IsTuning);
    t.Field("CameraCutScene", &TuningManager::CameraCutScene);
    t.Field("liftActionPanel", &TuningManager::liftActionPanel);
    t.Field("repairButton", &TuningManager::repairButton);
    t.Field("tuningButton", &TuningManager::tuningButton);
    t.Field("returnButton", &TuningManager::returnButton);
    t.Field("RepairNotification", &TuningManager::RepairNotification);
    t.Field("MainUI", &TuningManager::MainUI);
    t.Field("TutorialPanel", &TuningManager::TutorialPanel);
    t.Field("PlayerUI", &TuningManager::PlayerUI);
    t.Field("PlayerObject", &TuningManager::PlayerObject);
}

}  // namespace game
