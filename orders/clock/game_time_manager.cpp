/*
 * Advances a day counter and a minute-of-day from frame time, shows both as text and keeps them in
 * the prefs. Awake elects one manager, held in gInstance, and a later duplicate destroys itself;
 * _isInstance then gates Update and Save. Saving happens on disable, pause and quit.
 */
#include "orders/clock/game_time_manager.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/save_load.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<GameTimeManager>> gInstance;
}

GameTimeManager* GameTimeManager::Instance() { return gInstance->Get(); }

void GameTimeManager::Awake() {
    // A duplicate leaves before _isInstance is set, so the Save in its OnDisable cannot write its
    // default day and time over the real ones.
    if (GameTimeManager* first = Instance(); first && first != this) {
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    *gInstance = this;
    _isInstance = true;
    // The lower bound of 1 keeps the divisor above zero. A day of 720 real seconds gives 2 game
    // minutes per second.
    _minutesPerSecond = 1440.f / std::max(1.f, dayDurationInSeconds);
    engine::PrefStore& prefs = GetWorld().Prefs();
    // One missing key resets both, so a day is not paired with a time from another save.
    if (!prefs.HasKey(PREF_DAY) || !prefs.HasKey(PREF_TIME)) {
        prefs.SetInt(PREF_DAY, 1);
        prefs.SetFloat(PREF_TIME, kStartMinutes);
        prefs.Save();
    }
    _currentDay = SaveLoad::GetInt(PREF_DAY, 1);
    _currentTimeInMinutes = SaveLoad::GetFloat(PREF_TIME, kStartMinutes);
    RefreshTexts();
}

void GameTimeManager::Update() {
    if (!_isInstance) return;
    _currentTimeInMinutes += GetWorld().Time().deltaTime * _minutesPerSecond;
    // The remainder is carried over: 1440.5 becomes 0.5 of the next day. Listeners run after the
    // wrap and read the new time.
    if (_currentTimeInMinutes >= 1440.f) {
        ++_currentDay;
        _currentTimeInMinutes -= 1440.f;
        OnDayChanged.Raise(_currentDay);
    }
    RefreshTexts();
}

// 785.5 minutes gives hour 13 and minute 5, shown as "13:05".
void GameTimeManager::RefreshTexts() {
    const int hours = static_cast<int>(std::floor(_currentTimeInMinutes / 60.f));
    const int minutes = static_cast<int>(std::floor(std::fmod(_currentTimeInMinutes, 60.f)));
    if (engine::TextGraphic* text = timeText.Get()) text->SetText(fmt::format("{:02}:{:02}", hours, minutes));
    if (engine::TextGraphic* text = dayText.Get()) text->SetText(fmt::format("Day: {}", _currentDay));
}

void GameTimeManager::Save() {
    if (!_isInstance) return;
    SaveLoad::SetInt(PREF_DAY, _currentDay);
    SaveLoad::SetFloat(PREF_TIME, _currentTimeInMinutes);
    GetWorld().Prefs().Save();
}

void GameTimeManager::OnDisable() { Save(); }

void GameTimeManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void GameTimeManager::OnApplicationQuit() { Save(); }

}  // namespace game
