#pragma once
// The accepted tuning order and its start in game time, kept in the
// preference store (nothing in memory): every read goes to the store.
#include <string>
#include <string_view>

#include "cars/base_saves.hpp"

namespace game {

class OrderSaves final : public BaseSaves {
public:
    static constexpr std::string_view kActiveOrderKey = "Active_Tuning_Order_Key";
    static constexpr std::string_view kDayKey = "Order_Day_Key";
    static constexpr std::string_view kHourKey = "Order_Hour_Key";
    static constexpr std::string_view kMinuteKey = "Order_Minute_Key";
    static constexpr std::string_view kLevelOrderKey = "Current_Order_For_Level";

    /// Created on first use and kept for the process (it holds no state).
    static OrderSaves& Instance();

    void SaveActiveTuningOrder(std::string_view key) { WriteData(kActiveOrderKey, key); }
    /// The accepted order's key; empty when none is accepted.
    std::string GetActiveTuningOrder() const { return ReadData<std::string>(kActiveOrderKey); }
    /// The game time at which the order was accepted.
    void SaveOrderTime(int day, int hour, int minute);
    /// True with the stored values only when all three keys exist; else false and zeros.
    bool TryGetOrderStartTime(int& day, int& hour, int& minute) const;
    int GetOrderDay() const { return ReadData<int>(kDayKey); }
    int GetOrderHour() const { return ReadData<int>(kHourKey); }
    int GetOrderMinute() const { return ReadData<int>(kMinuteKey); }
    /// Deletes the three start-time keys (no watching, no flush of its own).
    void DeleteTimeKeys();
    /// Stores an empty active key (the key stays present) and deletes the start time.
    void ResetTuningOrder();
    /// Moves on to the level's next own order.
    void UpLevelOrder();
    int GetCurrentOrderForLevel() const { return ReadData<int>(kLevelOrderKey); }
    /// The next order offered is the level's first (called on every level-up).
    void ResetLevelOrder() { WriteData(kLevelOrderKey, 0); }
};

}  // namespace game
