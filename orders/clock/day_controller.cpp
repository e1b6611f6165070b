/*
 * Runs the game's day clock: it adds up elapsed seconds, derives day, hour and minute from them,
 * and reports the income of each finished day. Income is the difference between the current totals
 * and baselines taken when the day starts, so DayEnd must run before DayStart replaces them. One
 * clock stays in charge across scenes; a second copy hands over its scene references in Awake and
 * is destroyed. Awake loads the saved state, Start begins or resumes the day, and Update moves it
 * on.
 */
#include "orders/clock/day_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/save_load.hpp"

namespace game {
namespace {
// Converting a double outside the int range is undefined behaviour, so huge elapsed times stop at
// the limits instead.
int ClampToInt(double value) {
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string PlainNumber(float value) { return fmt::format("{}", value); }
}  // namespace

// Callers get null when there is no clock, without instance() being called.
DayController* DayController::Instance() { return HasInstance() ? instance() : nullptr; }

// One event for the whole program, raised with day, hour and minute, so listeners can subscribe
// without having the clock.
engine::Event<int, int, int>& DayController::OnTimeChanged() {
    static engine::ResettableStatic<engine::Event<int, int, int>> ev;
    return *ev;
}

// Used as a divisor, and Load needs it before Start has replaced a length that is not positive, so
// it is kept above zero here.
float DayController::DayLength() const { return std::max(dayLengthSeconds, 0.0001f); }

std::string DayController::DayLabel() const { return fmt::format("{}: {}", Days.GetString(), _currentDay); }

void DayController::Awake() {
    DayController* running = Instance();
    if (running && running != this) {
        // The references must be handed over before the base class destroys this copy's object.
        // The copy returns with _isInstance still false, which keeps its other callbacks from
        // updating, saving or unsubscribing.
        running->AdoptSceneReferences(*this);
        Singleton::Awake();  // destroys this copy's object
        return;
    }
    Singleton::Awake();
    _isInstance = true;
    Load();
    if (!_level.Get()) _level = Level::Instance();
    if (!_coins.Get()) _coins = Coins::Instance();
    BindLevel(_level.Get());
    _sceneListener = GetWorld().sceneLoaded.Add(
        [self = engine::Handle<DayController>(this)](engine::Scene scene, engine::LoadSceneMode mode) {
            if (DayController* clock = self.Get()) clock->OnSceneLoaded(scene, mode);
        },
        LifeToken());
}

void DayController::OnDestroy() {
    // A rejected copy never subscribed to anything, so it has nothing to remove.
    if (!_isInstance) return;
    GetWorld().sceneLoaded.Remove(_sceneListener);
    if (Level* level = _levelSubscribed.Get()) level->OnLevelCheck.Remove(this, &DayController::OnLevelCheck);
}

void DayController::Load() {
    totalElapsedSeconds = std::max(0.0, static_cast<double>(SaveLoad::GetFloat(kTotalElapsedKey, 0.f)));
    // Days count from 1 and are derived from the elapsed time. With a 600-second day, 1250 seconds
    // give floor(2.08) + 1 = day 3.
    _currentDay = ClampToInt(std::floor(totalElapsedSeconds / DayLength())) + 1;
    yesterdayIncomeMoney = SaveLoad::GetFloat(kYesterdayMoneyKey, 0.f);
    yesterdayIncomeExp = SaveLoad::GetFloat(kYesterdayExpKey, 0.f);
    isDayRunning = SaveLoad::GetInt(kIsDayRunningKey, 0) == 1;
}

void DayController::Start() {
    if (!_isInstance) return;
    if (dayLengthSeconds <= 0.f) dayLengthSeconds = kDefaultDayLength;
    if (secondsPerInGameHour <= 0.f) {
        engine::LogWarning("DayController: secondsPerInGameHour {} is not positive; {} used", secondsPerInGameHour,
                           kDefaultSecondsPerHour);
        secondsPerInGameHour = kDefaultSecondsPerHour;
    }
    // A day that was running when saved goes on with its loaded baselines, so income earned before
    // the restart still counts. Calling DayStart here would reset them.
    if (isDayRunning) {
        RefreshTimeDisplay();
        return;
    }
    isDayRunning = true;
    // Computed again because the day length may just have been replaced by the default.
    _currentDay = ClampToInt(std::floor(totalElapsedSeconds / dayLengthSeconds)) + 1;
    DayStart();
    RefreshTimeDisplay();
}

void DayController::Update() {
    if (!_isInstance || !isDayRunning) return;
    totalElapsedSeconds += GetWorld().Time().deltaTime;
    const int day = ClampToInt(std::floor(totalElapsedSeconds / DayLength())) + 1;
    // The day number changes between the two calls so that DayEnd still sees the finished day and
    // DayStart labels the new one. If one frame crosses several days, they end as a single day.
    if (day != _currentDay) {
        DayEnd();
        _currentDay = day;
        DayStart();
    }
    RefreshTimeDisplay();
}

void DayController::RefreshTimeDisplay() {
    // A continuous clock shows hours since the very beginning; otherwise the time starts again
    // from 00:00 each day.
    const double t = continuousClock ? totalElapsedSeconds : std::fmod(totalElapsedSeconds, DayLength());
    // Whole game minutes first, then split: hour and minute taken apart from a
    // fractional hour lose a minute to rounding (61 s would read 01:00).
    const double perHour = secondsPerInGameHour > 0.f ? secondsPerInGameHour : kDefaultSecondsPerHour;
    // At 60 seconds per game hour, 61 seconds are 61 minutes, shown as 01:01. The tiny factor
    // lifts a result such as 119.99999999999999 back over 120, so rounding does not cost a minute.
    const double minutes = std::floor(t * 60.0 / perHour * (1.0 + 1e-12));
    const double hours = std::floor(minutes / 60.0);
    _currentHour = ClampToInt(hours);
    _currentMinute = ClampToInt(minutes - hours * 60.0);
    if (engine::TextGraphic* text = dayTimeText.Get()) text->SetText(DayLabel());
    if (engine::TextGraphic* text = TimerText.Get())
        text->SetText(fmt::format("{:02}:{:02}", _currentHour, _currentMinute));
    // Raised on each refresh, thus every frame while the day runs, even when the minute has not
    // changed.
    OnTimeChanged().Raise(_currentDay, _currentHour, _currentMinute);
}

// An empty result means there is no wallet, which callers must tell apart from a wallet holding 0.
std::optional<float> DayController::MoneyTotal() {
    Coins* coins = _coins.Get();
    if (!coins) {
        // The clock outlives the scene that set it up: the current scene's wallet.
        coins = Coins::Instance();
        _coins = coins;
    }
    if (!coins) return std::nullopt;
    return static_cast<float>(coins->Coin());
}

std::optional<float> DayController::ExperienceTotal() {
    Level* level = _level.Get();
    if (!level) {
        level = Level::Instance();
        _level = level;
        BindLevel(level);
    }
    if (!level) return std::nullopt;
    // Experience within the level drops at every level-up; the day's income
    // counts what was earned, so the thresholds already passed are added back.
    double total = level->Exp();
    // At level 3 with 40 experience and thresholds of 100 and 150 at indexes 1 and 2, the total is
    // 40 + 100 + 150 = 290. Index 0 is not counted, and the size check stops the sum where the
    // table is shorter than the level.
    for (int l = 1; l < level->LevelID() && l < static_cast<int>(level->expOnLevel.size()); ++l)
        total += level->expOnLevel[static_cast<std::size_t>(l)];
    return static_cast<float>(total);
}

// Experience and money are handled separately: a total that cannot be read keeps its old baseline
// but is marked pending, so DayEnd does not subtract a stale figure.
void DayController::TakeBaselines() {
    if (std::optional<float> exp = ExperienceTotal()) {
        yesterdayIncomeExp = *exp;
        _expBaselinePending = false;
    } else {
        _expBaselinePending = true;
    }
    if (std::optional<float> money = MoneyTotal()) {
        yesterdayIncomeMoney = *money;
        _moneyBaselinePending = false;
    } else {
        _moneyBaselinePending = true;
    }
}

void DayController::DayEnd() {
    const std::optional<float> exp = ExperienceTotal();
    const std::optional<float> money = MoneyTotal();
    if (!exp || !money)
        engine::LogWarning("DayController: day {} ended with no {} in the scene; its income reads 0", _currentDay,
                           !exp ? "level" : "wallet");
    // A baseline of 290 and a total of 350 give an income of 60. Without a total or a valid
    // baseline the income is 0, as the difference would mean nothing.
    dailyIncomeExp = exp && !_expBaselinePending ? *exp - yesterdayIncomeExp : 0.f;
    dailyIncomeMoney = money && !_moneyBaselinePending ? *money - yesterdayIncomeMoney : 0.f;
    if (engine::GameObject* panel = endDayPanel.Get()) {
        panel->SetActive(true);
        if (engine::TextGraphic* text = incomeText_Money.Get()) text->SetText(PlainNumber(dailyIncomeMoney));
        if (engine::TextGraphic* text = incomeText_EXP.Get()) text->SetText(PlainNumber(dailyIncomeExp));
    }
    SaveState();
}

void DayController::DayStart() {
    // Comes before the banner checks, since a scene without a banner still needs its baselines.
    TakeBaselines();
    engine::GameObject* panel = startDayPanel.Get();
    engine::CanvasGroup* group = startDayCanvas.Get();
    if (!panel || !group) return;
    panel->SetActive(true);
    group->alpha = 1.f;
    if (engine::TextGraphic* text = startDayText.Get()) text->SetText(DayLabel());
    StartCoroutine(FadeStartBanner());
}

// Fades the banner over one second: alpha is 1 on the first pass, 0.75 after a quarter of a
// second, and at the end the panel is switched off.
engine::Routine DayController::FadeStartBanner() {
    constexpr float kDuration = 1.f;
    float elapsed = 0.f;
    for (;;) {
        // Looked up again on each pass because the scene holding the banner may be unloaded while
        // the routine waits for the next frame.
        engine::CanvasGroup* group = startDayCanvas.Get();
        if (!group) co_return;
        if (elapsed >= kDuration) {
            group->alpha = 0.f;
            if (engine::GameObject* panel = startDayPanel.Get()) panel->SetActive(false);
            co_return;
        }
        group->alpha = 1.f - std::clamp(elapsed / kDuration, 0.f, 1.f);
        co_await engine::NextFrame();
        elapsed += GetWorld().Time().deltaTime;
    }
}

// Closes the summary and measures income afresh from now. The elapsed time and the day number are
// untouched; Update alone moves those on.
void DayController::NextDay() {
    if (engine::GameObject* panel = endDayPanel.Get()) panel->SetActive(false);
    TakeBaselines();
    SaveState();
}

void DayController::LoadScene(int id) { GetWorld().LoadScene(id); }

// The day number is not stored, since Load derives it from the elapsed time.
void DayController::SaveState() {
    SaveLoad::SetFloat(kTotalElapsedKey, static_cast<float>(totalElapsedSeconds));
    SaveLoad::SetFloat(kYesterdayMoneyKey, yesterdayIncomeMoney);
    SaveLoad::SetFloat(kYesterdayExpKey, yesterdayIncomeExp);
    SaveLoad::SetInt(kIsDayRunningKey, isDayRunning ? 1 : 0);
    GetWorld().Prefs().Save();
}

void DayController::OnApplicationPause(bool paused) {
    // Saves on entering the pause only; resuming changes nothing that needs storing.
    if (_isInstance && paused) SaveState();
}

void DayController::OnApplicationQuit() {
    if (_isInstance) SaveState();
    Singleton::OnApplicationQuit();
}

void DayController::AdoptSceneReferences(const DayController& copy) {
    // Only where this clock's own reference is gone: an additive scene's copy
    // must not take the HUD away from the world scene still open below it.
    auto adopt = [](auto& mine, const auto& theirs) {
        if (!mine.Get() && theirs.Get()) mine = theirs;
    };
    adopt(_level, copy._level);
    adopt(_coins, copy._coins);
    adopt(dayTimeText, copy.dayTimeText);
    adopt(TimerText, copy.TimerText);
    adopt(startDayPanel, copy.startDayPanel);
    adopt(startDayText, copy.startDayText);
    adopt(startDayCanvas, copy.startDayCanvas);
    adopt(endDayPanel, copy.endDayPanel);
    adopt(incomeText_Money, copy.incomeText_Money);
    adopt(incomeText_EXP, copy.incomeText_EXP);
    // Unlike the handles, the label text is replaced whenever the copy has translations, even if
    // this clock already has its own.
    if (copy.Days.HasAnyTranslations()) Days = copy.Days;
    BindLevel(_level.Get());
    // Writes the time into newly adopted texts at once, even when the day is not running and
    // Update would not refresh them.
    RefreshTimeDisplay();
}

void DayController::OnSceneLoaded(engine::Scene /*scene*/, engine::LoadSceneMode /*mode*/) {
    if (!_level.Get()) _level = Level::Instance();
    if (!_coins.Get()) _coins = Coins::Instance();
    BindLevel(_level.Get());
}

void DayController::BindLevel(Level* level) {
    // Keeps a single subscription: binding the same level again does nothing, and a null level
    // leaves the present one in place. A different level first detaches the old one, if it still
    // exists.
    if (!level || _levelSubscribed.Get() == level) return;
    if (Level* old = _levelSubscribed.Get()) old->OnLevelCheck.Remove(this, &DayController::OnLevelCheck);
    level->OnLevelCheck.Add(this, &DayController::OnLevelCheck);
    _levelSubscribed = level;
}

void DayController::OnLevelCheck(int /*level*/) {
    // The event carries the level number, not experience: it only tells that a
    // level is there to take a baseline the day start could not take.
    if (!_expBaselinePending) return;
    // Clearing the flag makes this happen once per missed baseline; later level events leave the
    // day's starting value alone. A missing money baseline has no such event and waits for the
    // next TakeBaselines.
    if (std::optional<float> exp = ExperienceTotal()) {
        yesterdayIncomeExp = *exp;
        _expBaselinePending = false;
    }
}

}  // namespace game
