#include "monetization/store/iap_consumer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/util/number_format.hpp"
#include "engine/util/text.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/persistence/save_load.hpp"
#include "monetization/ads/ads_manager.hpp"
#include "monetization/store/so_iap_catalog.hpp"

namespace game {
namespace {

struct ConsumerState final : ServiceState {
    // Whole seconds of game time. Unset until the first mark, so a request in the
    // first second of a run is not dropped.
    std::optional<int> lastPurchaseTime;
    std::string adProcessingProductID;
};

engine::ResettableStatic<std::function<void(int)>> gCoinHandler;

ConsumerState* State() {
    FrameRunState* services = FrameRunState::Current();
    return services ? &services->Get<ConsumerState>() : nullptr;
}

double GameTime() {
    engine::World* world = engine::World::Current();
    return world ? world->Time().time : 0.0;
}

/// Game time plus `ahead`, cut to whole seconds (saturated, for a run of absurd length).
int WholeSeconds(double ahead) {
    const double t = std::floor(GameTime() + ahead);
    return static_cast<int>(std::clamp(t, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

SO_ItemIAP* FindItem(std::string_view id) {
    SO_IAPCatalog* catalog = SO_IAPCatalog::LocalIAPCatalog();
    SO_ItemIAP* item = catalog ? catalog->GetItemByID(id) : nullptr;
    if (!item) engine::LogError("itemIAP==null (not found by ID) please fix");
    return item;
}

/// Every piece between occurrences of "==".
std::vector<std::string_view> SplitOnDoubleEquals(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find("==", start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 2;
    }
}

}  // namespace

void IAPConsumer::Purchase(const SO_ItemIAP& iap) {
    ConsumerState* state = State();
    if (!state) return;
    // The mark is cut to whole seconds, so the guard holds a request back for up to one second.
    if (state->lastPurchaseTime && GameTime() - *state->lastPurchaseTime < kRequestGuardSeconds) return;
    state->lastPurchaseTime = WholeSeconds(0.0);
    PurchaseWithAd(iap.IAP_ID());
}

void IAPConsumer::PurchaseWithAd(std::string_view productName) {
    ConsumerState* state = State();
    if (!state) return;
    state->adProcessingProductID = std::string(productName);
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    SO_ItemIAP* item = FindItem(productName);
    if (!item) return;
    if (item->IsOwned()) {
        // Granting again would hand out the rewards for nothing.
        engine::LogInfo("{} is owned already; nothing to unlock", item->IAP_ID());
        return;
    }
    if (item->AdsWatched() < item->AdsRequired()) {
        // The id travels with the request: a reward arriving later credits the item it was for.
        ads->ShowRewardedAd(AdsManager::RewardType::RewardCustom,
                            [id = std::string(productName)] { ConfirmAdPurchase(id); });
        return;
    }
    OnPurchaseCompleted(true, IAPGrant{std::string(productName)});
}

void IAPConsumer::ConfirmAdPurchase() {
    ConsumerState* state = State();
    if (!state) return;
    ConfirmAdPurchase(std::string(state->adProcessingProductID));
}

void IAPConsumer::ConfirmAdPurchase(std::string_view productName) {
    ConsumerState* state = State();
    if (!state) return;
    state->lastPurchaseTime = WholeSeconds(0.5);
    SO_ItemIAP* item = FindItem(productName);
    if (!item) return;
    if (item->IsOwned()) {
        // Two ads in flight for one item: the second must not grant it twice.
        engine::LogInfo("{} is owned already; the ad is not counted", item->IAP_ID());
    } else {
        item->IncreaseAdsWatched();
        if (item->AdsWatched() >= item->AdsRequired()) OnPurchaseCompleted(true, IAPGrant{item->IAP_ID()});
    }
    item->UpdateLinks();
    state->adProcessingProductID.clear();
    SaveAdsIAPs();
}

void IAPConsumer::OnPurchaseCompleted(bool success, const IAPGrant& purchase) {
    if (ConsumerState* state = State()) state->lastPurchaseTime = WholeSeconds(0.5);
    if (success) ConsumePurchase(purchase);
}

void IAPConsumer::ConsumePurchase(const IAPGrant& data) {
    SO_ItemIAP* item = FindItem(data.productId);
    if (!item) return;
    if (item->Consumable()) item->SetAdsWatched(0);
    item->IncreasePurchaseCounter();
    item->UpdateLinks();
    item->Consume();
}

std::string IAPConsumer::BuildAdsIAPsString() {
    std::string text;
    SO_IAPCatalog* catalog = SO_IAPCatalog::LocalIAPCatalog();
    if (!catalog) return text;
    for (const auto& item : catalog->Items()) {
        if (item->AdsWatched() <= 0) continue;
        text += item->IAP_ID();
        text += "==";
        text += std::to_string(item->AdsWatched());
        text += ' ';
    }
    return text;
}

void IAPConsumer::SaveAdsIAPs() {
    if (!SO_IAPCatalog::LocalIAPCatalog()) return;
    SaveLoad::SetString(kSaveKey, BuildAdsIAPsString());
}

void IAPConsumer::SetNewAdsIAPs_FromSaveLoad(std::string_view savedStr) {
    if (savedStr.empty()) return;
    SO_IAPCatalog* catalog = SO_IAPCatalog::LocalIAPCatalog();
    if (!catalog) return;
    for (const std::string& piece : engine::Split(savedStr, ' ')) {
        std::vector<std::string_view> parts = SplitOnDoubleEquals(piece);
        if (parts.size() < 2) continue;
        std::optional<int> count = engine::ParseInt(parts[1]);
        // A stored count is outside input: a negative one would leave the item owing ads.
        if (!count || *count < 0) continue;
        SO_ItemIAP* item = catalog->GetItemByID(parts[0]);
        if (!item) continue;
        // No player watches a million ads for one item: such a count is damage,
        // and one near the int limit would overflow at the next earned ad. It
        // reads as the required count reached, so an owned item stays owned.
        if (*count > kMaxStoredAdCount) {
            const int reached = std::max(item->AdsRequired(), 0);
            engine::LogWarning("Stored ad count {} of {} is past any real count; read as its {} required", *count,
                               item->IAP_ID(), reached);
            count = reached;
        }
        item->SetAdsWatched(*count);
        item->UpdateLinks();
    }
}

void IAPConsumer::OnCatalogLoaded() {}

int IAPConsumer::LastPurchaseTime() {
    ConsumerState* state = State();
    return state ? state->lastPurchaseTime.value_or(0) : 0;
}

std::string IAPConsumer::AdProcessingProductID() {
    ConsumerState* state = State();
    return state ? state->adProcessingProductID : std::string();
}

void IAPConsumer::SetCoinRewardHandler(std::function<void(int)> handler) { *gCoinHandler = std::move(handler); }

void IAPConsumer::PayCoins(int amount) {
    if (!*gCoinHandler) {
        engine::LogWarning("No wallet to pay {} coins into; the coin reward is dropped", amount);
        return;
    }
    (*gCoinHandler)(amount);
}

}  // namespace game
