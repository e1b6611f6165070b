/*
 * Looks up authored tuning orders by key and chooses which to offer at a level. Load turns the
 * stored asset into a catalogue of shared records, and the two lookups hand those same records
 * out. The choice by level also depends on the progress index read from OrderSaves.
 */
#include "tuning/orders/tuning_order_config.hpp"

#include <algorithm>
#include <utility>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/util/random.hpp"
#include "frame/scene_flow/order_saves.hpp"

namespace game {

std::shared_ptr<const TuningOrderData> TuningOrderConfig::GetSavingData(std::string_view key) const {
    if (key.empty()) return nullptr;
    for (const auto& order : OrdersDatas)
        if (order && order->OrderKey == key) return order;
    return nullptr;
}

std::vector<std::shared_ptr<const TuningOrderData>> TuningOrderConfig::GetOrdersByLevel(int level, int) const {
    const int next = OrderSaves::Instance().GetCurrentOrderForLevel();
    std::vector<std::shared_ptr<const TuningOrderData>> own;
    for (const auto& order : OrdersDatas)
        if (order && order->LevelOrder == level) own.push_back(order);
    // Progress plays no part here: a level without its own orders gets a fresh draw from the whole
    // catalogue on each call.
    if (own.empty()) {
        std::vector<std::pair<float, std::shared_ptr<const TuningOrderData>>> drawn;
        for (const auto& order : OrdersDatas) drawn.emplace_back(engine::Random::Value(), order);
        // Sorting by the random number alone shuffles the orders.
        std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::shared_ptr<const TuningOrderData>> pick;
        // Clamping at zero keeps a negative setting from becoming a huge unsigned count; with 5
        // orders and a setting of 3 it gives 3, with 2 orders it gives 2.
        const std::size_t count = std::min(drawn.size(), static_cast<std::size_t>(std::max(0, CountOrdersChoose)));
        for (std::size_t i = 0; i < count; ++i) pick.push_back(drawn[i].second);
        return pick;
    }
    // With two own orders, index 1 returns the second, while index 2 falls through to the log and
    // an empty list.
    if (next >= 0 && next < static_cast<int>(own.size())) return {own[static_cast<std::size_t>(next)]};
    engine::LogError("Все {} заказаов уровня {} уже выполнены", own.size(), level);
    return {};
}

// Never returns null. Each record shares ownership of the whole asset, so it stays valid after the
// catalogue is gone.
std::shared_ptr<const TuningOrderConfig> TuningOrderConfig::Load(engine::Content& content, std::string_view name) {
    auto config = std::make_shared<TuningOrderConfig>();
    std::shared_ptr<const TuningOrderConfigData> data = content.Load<TuningOrderConfigData>(name);
    if (!data) {
        engine::LogError("TuningOrderConfig: the asset '{}' is missing; no tuning order can be restored", name);
        return config;
    }
    config->CountOrdersChoose = data->CountOrdersChoose;
    // Records point into the cached asset, so every load hands out the same object per order.
    for (const TuningOrderData& order : data->OrdersDatas)
        config->OrdersDatas.push_back(std::shared_ptr<const TuningOrderData>(data, &order));
    return config;
}

}  // namespace game
