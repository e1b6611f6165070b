/*
 * Single entry point that fills the component registry by calling one registration function per
 * folder. The rooms of frame/ come first, then the other game folders. A new folder takes effect
 * only once its function is called from here.
 */
#include "frame/game_components.hpp"

#include "frame/bases/bases_components.hpp"
#include "frame/interface/interface_components.hpp"
#include "frame/localization/localization_components.hpp"
#include "frame/persistence/persistence_components.hpp"
#include "frame/scene_flow/scene_flow_components.hpp"
#include "frame/settings/quality/quality_components.hpp"
#include "frame/settings/settings_components.hpp"
#include "frame/utilities/time/time_components.hpp"
#include "frame/utilities/utilities_components.hpp"
#include "frame/wallet/wallet_components.hpp"

namespace game {
void RegisterGameComponents() {
    // frame/'s rooms, lowest first.
    RegisterBasesComponents();
    // Time lives under utilities/ but registers early, well ahead of the rest of that folder.
    RegisterTimeComponents();
    RegisterPersistenceComponents();
    RegisterLocalizationComponents();
    RegisterSceneFlowComponents();
    RegisterInterfaceComponents();
    RegisterWalletComponents();
    // Quality, a subfolder of settings/, goes before its parent.
    RegisterQualityComponents();
    RegisterSettingsComponents();
    RegisterUtilitiesComponents();
    // From here on the functions are declared in game_components.hpp.
    RegisterMonetizationComponents();
    RegisterOrdersComponents();
    RegisterTuningComponents();
    RegisterPlayerComponents();
    RegisterCarInventoryComponents();
    RegisterCarWarehouseComponents();
    RegisterRepairBenchComponents();
    RegisterCarsComponents();
    RegisterRepairPointerComponents();
    RegisterRepairWindowsComponents();
    RegisterDrivingComponents();
    RegisterTradeComponents();
}
}  // namespace game
