#pragma once
// Runs the rewarded-ad requests of the ad-unlocked store items, their grants
// and the watched counts' save text "IAPsAds" (identifier "==" count, each
// entry followed by one blank).
#include <functional>
#include <string>
#include <string_view>

namespace game {

class SO_ItemIAP;

/// The grant of one store item.
struct IAPGrant {
    std::string productId;
};

class IAPConsumer {
public:
    static constexpr std::string_view kSaveKey = "IAPsAds";
    /// A stored watched count above this is damage, read as the required count.
    static constexpr int kMaxStoredAdCount = 1000000;
    /// Requests closer together than this (game seconds) are dropped.
    static constexpr double kRequestGuardSeconds = 1.0;

    /// The player asks for an item from a card.
    static void Purchase(const SO_ItemIAP& iap);
    /// Shows a rewarded ad for the item, or grants a consumable item whose
    /// count is already reached. An owned item is not granted again.
    static void PurchaseWithAd(std::string_view productName);
    /// The earned ad of the item whose request is running.
    static void ConfirmAdPurchase();
    /// The earned ad of `productName`'s request: counts one, grants at the required count.
    static void ConfirmAdPurchase(std::string_view productName);
    static void OnPurchaseCompleted(bool success, const IAPGrant& purchase);
    static void ConsumePurchase(const IAPGrant& data);

    /// Stores the watched counts under "IAPsAds".
    static void SaveAdsIAPs();
    /// The "IAPsAds" text of the present counts.
    static std::string BuildAdsIAPsString();
    /// Applies a stored "IAPsAds" text; malformed entries, negative counts and
    /// unknown identifiers are skipped; items not named keep their count; a count
    /// above kMaxStoredAdCount reads as the item's required count.
    static void SetNewAdsIAPs_FromSaveLoad(std::string_view savedStr);
    static void OnCatalogLoaded();

    /// Game time, in whole seconds, of the last accepted request or grant mark; 0 before the first.
    static int LastPurchaseTime();
    /// Identifier of the item whose rewarded ad is running; empty when none.
    static std::string AdProcessingProductID();

    /// Where coin rewards are paid (the wallet sets it); without one they are logged and dropped.
    static void SetCoinRewardHandler(std::function<void(int)> handler);
    static void PayCoins(int amount);
};

}  // namespace game
