#pragma once
// One-time initialisation of the ad-unlocked store catalogue, and the scene
// component that asks for it.
#include "engine/core/component.hpp"

namespace game {

class IAPCatalog {
public:
    static bool IsCatalogInitialized();
    static void InitializeCatalog();
    /// Loads the catalogue and marks every item ready (refreshing its cards).
    static void ReloadCatalogData();
    static void InitializeAllNOIAPS();
};

/// Placed in a scene: a frame after the scene starts it initialises the
/// catalogue unless that happened already, then removes itself.
class IAP_Init final : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine InitNextFrame();
};

}  // namespace game
