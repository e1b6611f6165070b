/*
 * Prepares the store catalogue and keeps the done flag in the current FrameRunState. Control runs
 * from IAP_Init, one frame after its Start, through InitializeCatalog to ReloadCatalogData, which
 * marks the items, sets the flag and notifies IAPConsumer.
 */
#include "monetization/store/iap_catalog.hpp"

#include "engine/core/world.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "monetization/store/iap_consumer.hpp"
#include "monetization/store/so_iap_catalog.hpp"

namespace game {
namespace {

struct CatalogInitState final : ServiceState {
    bool initialized = false;
};

}  // namespace

bool IAPCatalog::IsCatalogInitialized() {
    FrameRunState* services = FrameRunState::Current();
    if (!services) return false;
    // Find returns null until ReloadCatalogData has made the state, which reads as not
    // initialised.
    const CatalogInitState* state = services->Find<CatalogInitState>();
    return state && state->initialized;
}

void IAPCatalog::InitializeCatalog() { ReloadCatalogData(); }

void IAPCatalog::InitializeAllNOIAPS() {
    if (SO_IAPCatalog* catalog = SO_IAPCatalog::LocalIAPCatalog())
        for (const auto& item : catalog->Items()) item->SetNOIAP();
}

// Doesn't look at the flag, so a direct call repeats the whole pass; the guard against repeats
// sits in IAP_Init.
void IAPCatalog::ReloadCatalogData() {
    FrameRunState* services = FrameRunState::Current();
    if (!services) return;
    InitializeAllNOIAPS();
    services->Get<CatalogInitState>().initialized = true;
    IAPConsumer::OnCatalogLoaded();
}

void IAP_Init::Start() { StartCoroutine(InitNextFrame()); }

engine::Routine IAP_Init::InitNextFrame() {
    co_await engine::NextFrame();
    if (!IAPCatalog::IsCatalogInitialized()) IAPCatalog::InitializeCatalog();
    // Reached whether or not this component did the work, so a second IAP_Init removes itself too.
    GetWorld().Destroy(this);
}

}  // namespace game
