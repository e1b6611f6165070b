/*
 * Marks the catalogue's items ready and remembers in the world's MonetizationServices that this
 * was done. IAP_Init triggers it from a scene, and a new world starts with the flag unset.
 */
#include "monetization/iap_catalog.hpp"

#include "engine/core/world.hpp"
#include "monetization/iap_consumer.hpp"
#include "monetization/monetization_services.hpp"
#include "monetization/so_iap_catalog.hpp"

namespace game {
namespace {

struct CatalogInitState final : ServiceState {
    bool initialized = false;
};

}  // namespace

bool IAPCatalog::IsCatalogInitialized() {
    MonetizationServices* services = MonetizationServices::Current();
    if (!services) return false;
    // FindState, unlike State, creates nothing, so asking leaves the services' list of states
    // unchanged.
    const CatalogInitState* state = services->FindState<CatalogInitState>();
    return state && state->initialized;
}

void IAPCatalog::InitializeCatalog() { ReloadCatalogData(); }

void IAPCatalog::InitializeAllNOIAPS() {
    if (SO_IAPCatalog* catalog = SO_IAPCatalog::LocalIAPCatalog())
        for (const auto& item : catalog->Items()) item->SetNOIAP();
}

void IAPCatalog::ReloadCatalogData() {
    MonetizationServices* services = MonetizationServices::Current();
    if (!services) return;
    InitializeAllNOIAPS();
    // Set before the consumer is told, so IsCatalogInitialized() already answers true inside
    // OnCatalogLoaded.
    services->State<CatalogInitState>().initialized = true;
    IAPConsumer::OnCatalogLoaded();
}

void IAP_Init::Start() { StartCoroutine(InitNextFrame()); }

engine::Routine IAP_Init::InitNextFrame() {
    co_await engine::NextFrame();
    // Checked after the wait, so an initialisation made during that frame isn't repeated.
    if (!IAPCatalog::IsCatalogInitialized()) IAPCatalog::InitializeCatalog();
    GetWorld().Destroy(this);
}

}  // namespace game
