#pragma once
// The authored tuning orders and the level-based choice of offers.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "frame/scene_flow/tuning_order_data.hpp"

namespace engine {
class Content;
}

namespace game {

class TuningOrderConfig {
public:
    static constexpr std::string_view kResourceName = "TuningOrderConfig";

    /// Shared records: every reader gets the same object for one order, so
    /// records compare by identity.
    std::vector<std::shared_ptr<const TuningOrderData>> OrdersDatas;
    /// How many orders a random pick offers when the level has none of its own.
    int CountOrdersChoose = 3;

    /// The first order with this key; null for an empty or unknown key.
    std::shared_ptr<const TuningOrderData> GetSavingData(std::string_view key) const;
    /// The level's next own order alone; a random pick of CountOrdersChoose
    /// when the level has none; empty (logged) when all are done. `maxLevel` is not used.
    std::vector<std::shared_ptr<const TuningOrderData>> GetOrdersByLevel(int level, int maxLevel) const;

    /// The asset by name; an empty catalogue (logged) when it is missing.
    static std::shared_ptr<const TuningOrderConfig> Load(engine::Content& content,
                                                         std::string_view name = kResourceName);
};

/// The asset as it is stored.
struct TuningOrderConfigData {
    std::vector<TuningOrderData> OrdersDatas;
    int CountOrdersChoose = 3;

    static void Describe(engine::TypeBuilder<TuningOrderConfigData>& t) {
        t.Field("OrdersDatas", &TuningOrderConfigData::OrdersDatas);
        t.Field("CountOrdersChoose", &TuningOrderConfigData::CountOrdersChoose);
    }
};

}  // namespace game
