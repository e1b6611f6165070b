/*
 * Keeps the start time of an accepted order under three separate store keys, which count only when
 * all are present, and a level's order counter under another key.
 */
#include "frame/scene_flow/order_saves.hpp"

namespace game {

OrderSaves& OrderSaves::Instance() {
    static OrderSaves instance;
    return instance;
}

void OrderSaves::SaveOrderTime(int day, int hour, int minute) {
    WriteData(kDayKey, day);
    WriteData(kHourKey, hour);
    WriteData(kMinuteKey, minute);
}

bool OrderSaves::TryGetOrderStartTime(int& day, int& hour, int& minute) const {
    // Zeroed first, so a failing return never leaves the caller's old numbers in place.
    day = hour = minute = 0;
    engine::World* world = engine::World::Current();
    if (!world) return false;
    const engine::PrefStore& prefs = world->Prefs();
    if (!prefs.HasKey(kDayKey) || !prefs.HasKey(kHourKey) || !prefs.HasKey(kMinuteKey)) return false;
    day = GetOrderDay();
    hour = GetOrderHour();
    minute = GetOrderMinute();
    return true;
}

void OrderSaves::DeleteTimeKeys() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    world->Prefs().DeleteKey(kDayKey);
    world->Prefs().DeleteKey(kHourKey);
    world->Prefs().DeleteKey(kMinuteKey);
}

void OrderSaves::ResetTuningOrder() {
    SaveActiveTuningOrder("");
    DeleteTimeKeys();
}

void OrderSaves::UpLevelOrder() {
    const int current = GetCurrentOrderForLevel();
    // Logs the value before the step: with 1 stored it prints 1, and 2 is written.
    engine::LogError("LevelOrder: {}", current);
    WriteData(kLevelOrderKey, current + 1);
}

}  // namespace game
