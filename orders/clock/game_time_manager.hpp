#pragma once
// A second, independent clock of days and time of day with its own saved
// values; the working-day clock is the one the game's timers read.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class GameTimeManager final : public engine::Component {
public:
    static constexpr const char* PREF_DAY = "GameTime_Day";
    static constexpr const char* PREF_TIME = "GameTime_TimeInMinutes";
    static constexpr float kStartMinutes = 780.f;  // 13:00

    /// The first manager created; null when none is alive.
    static GameTimeManager* Instance();

    /// Real seconds per game day (scene content).
    float dayDurationInSeconds = 1440.f;
    engine::Handle<engine::TextGraphic> timeText;
    engine::Handle<engine::TextGraphic> dayText;
    /// Raised with the new day.
    engine::Event<int> OnDayChanged;

    int CurrentDay() const { return _currentDay; }
    float CurrentTimeInMinutes() const { return _currentTimeInMinutes; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Describe(engine::TypeBuilder<GameTimeManager>& t) {
        t.Field("dayDurationInSeconds", &GameTimeManager::dayDurationInSeconds);
        t.Field("timeText", &GameTimeManager::timeText);
        t.Field("dayText", &GameTimeManager::dayText);
    }

private:
    void RefreshTexts();
    void Save();

    int _currentDay = 1;
    float _currentTimeInMinutes = kStartMinutes;
    float _minutesPerSecond = 1.f;
    bool _isInstance = false;
};

}  // namespace game
