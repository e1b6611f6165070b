#pragma once
// The clock of working days: real seconds since the first day began, turned
// into a day number and a game hour and minute (one game minute per real
// second by default). Every timer of the game that counts in game minutes
// reads it. One persistent clock per run; a later copy (the next scene's)
// hands its scene references to the running clock and destroys itself.
#include <optional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/scene.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/bases/singleton.hpp"
#include "frame/localization/translatable_string.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"

namespace game {

class DayController final : public Singleton<DayController> {
public:
    static constexpr const char* kTotalElapsedKey = "TotalElapsedSeconds";
    static constexpr const char* kYesterdayMoneyKey = "YesterdayIncomeMoney";
    static constexpr const char* kYesterdayExpKey = "YesterdayIncomeExp";
    static constexpr const char* kIsDayRunningKey = "IsDayRunning";
    static constexpr float kDefaultDayLength = 1440.f;
    static constexpr float kDefaultSecondsPerHour = 60.f;

    /// The running clock, or null (not logged: timers test for it).
    static DayController* Instance();
    /// Raised with (day, hour, minute) on every refresh of the time display.
    static engine::Event<int, int, int>& OnTimeChanged();

    engine::Handle<Level> _level;
    engine::Handle<Coins> _coins;
    float dayLengthSeconds = kDefaultDayLength;
    float secondsPerInGameHour = kDefaultSecondsPerHour;
    /// The hour counts on from the first day instead of restarting every day.
    bool continuousClock = false;
    engine::Handle<engine::TextGraphic> dayTimeText;
    engine::Handle<engine::TextGraphic> TimerText;
    engine::Handle<engine::GameObject> startDayPanel;
    engine::Handle<engine::TextGraphic> startDayText;
    engine::Handle<engine::CanvasGroup> startDayCanvas;
    engine::Handle<engine::GameObject> endDayPanel;
    engine::Handle<engine::TextGraphic> incomeText_Money;
    engine::Handle<engine::TextGraphic> incomeText_EXP;
    float dailyIncomeMoney = 0.f;
    float dailyIncomeExp = 0.f;
    /// Money and experience totals when the current day began.
    float yesterdayIncomeMoney = 0.f;
    float yesterdayIncomeExp = 0.f;
    /// Counted in double: a float total rounds each frame's step once past a few
    /// days of play and stops the clock altogether later on.
    double totalElapsedSeconds = 0.0;
    bool isDayRunning = false;
    bool rewardShow = false;
    TranslatableString Days;

    int CurrentDay() const { return _currentDay; }
    int CurrentHour() const { return _currentHour; }
    int CurrentMinute() const { return _currentMinute; }

    /// Closes the end-of-day panel, takes new baselines and saves (an interface button).
    void NextDay();
    /// Loads the scene with build index `id` (an interface button).
    void LoadScene(int id);
    /// The four stored values, and the store to disk.
    void SaveState();

    /// Money total now; none when no wallet is alive.
    std::optional<float> MoneyTotal();
    /// Experience gathered over all levels now; none when no level is alive.
    std::optional<float> ExperienceTotal();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Describe(engine::TypeBuilder<DayController>& t) {
        t.Field("_level", &DayController::_level);
        t.Field("_coins", &DayController::_coins);
        t.Field("dayLengthSeconds", &DayController::dayLengthSeconds);
        t.Field("secondsPerInGameHour", &DayController::secondsPerInGameHour);
        t.Field("continuousClock", &DayController::continuousClock);
        t.Field("dayTimeText", &DayController::dayTimeText);
        t.Field("TimerText", &DayController::TimerText);
        t.Field("startDayPanel", &DayController::startDayPanel);
        t.Field("startDayText", &DayController::startDayText);
        t.Field("startDayCanvas", &DayController::startDayCanvas);
        t.Field("endDayPanel", &DayController::endDayPanel);
        t.Field("incomeText_Money", &DayController::incomeText_Money);
        t.Field("incomeText_EXP", &DayController::incomeText_EXP);
        t.Field("Days", &DayController::Days);
    }

private:
    void Load();
    void RefreshTimeDisplay();
    void DayEnd();
    void DayStart();
    void TakeBaselines();
    engine::Routine FadeStartBanner();
    /// Takes the scene references of a later copy where this clock's own are gone.
    void AdoptSceneReferences(const DayController& copy);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void BindLevel(Level* level);
    void OnLevelCheck(int level);
    float DayLength() const;
    std::string DayLabel() const;

    int _currentDay = 1;
    int _currentHour = 0;
    int _currentMinute = 0;
    /// A day began while no level was alive: its experience baseline is taken
    /// from the first level that reports in.
    bool _expBaselinePending = false;
    bool _moneyBaselinePending = false;
    engine::Handle<Level> _levelSubscribed;
    engine::ListenerId _sceneListener;
    bool _isInstance = false;
};

}  // namespace game
