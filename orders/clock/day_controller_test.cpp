/*
 * Drives the clock, its mirror and the visual sky cycle in a headless world, stepping frames by
 * hand so that each expected time can be worked out on paper. Most clock tests first write the
 * stored total, then build the clock, because it loads when it is activated; a zero-length frame
 * then lets it run without moving the total. Later steps cross a minute, a day or a phase
 * boundary, and the checks read labels, panels, events and stored values. The wallet and level
 * must be made before the clock, which copies their pointers as its references.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/game_components.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"
#include "orders/clock/day_controller.hpp"
#include "orders/clock/day_cycle_manager.hpp"
#include "orders/clock/day_ui_updater.hpp"
#include "orders/clock/game_time_manager.hpp"

namespace game {
namespace {

using Time3 = std::tuple<int, int, int>;

// Each test gets its own world, so preferences and objects begin fresh. The pointers below belong
// to that world and stay null until the helper that fills them has run.
class DayClockTest : public ::testing::Test {
protected:
    DayClockTest() {
        engine::RegisterUiComponents();
        RegisterGameComponents();
        hw.AddFile("resources/Languages.json", R"({"languagesCodes":["en","ru"]})");
        w().Time().maximumDeltaTime = 2.f;  // whole-second frames reach the clock unclipped
    }

    engine::TextGraphic* MakeText(const std::string& name) {
        return w().CreateObject(name)->AddComponent<engine::Text>();
    }

    /// A clock as a scene sets it up, with its HUD; it loads when created.
    DayController* MakeClock(bool continuous = false) {
        engine::GameObject* go = w().CreateObject("DayController");
        // Kept inactive while the fields are filled, so that the clock wakes with its labels,
        // panels and wallet already in place. The other helpers and tests build their components
        // the same way.
        go->SetActive(false);
        auto* clock = go->AddComponent<DayController>();
        clock->continuousClock = continuous;
        clock->Days = TranslatableString({{"en", "Day"}, {"ru", "День"}});
        clock->dayTimeText = MakeText("DayText");
        clock->TimerText = MakeText("TimerText");
        startPanel = w().CreateObject("StartDayPanel");
        startPanel->SetActive(false);
        clock->startDayPanel = startPanel;
        clock->startDayCanvas = startPanel->AddComponent<engine::CanvasGroup>();
        clock->startDayText = MakeText("StartDayText");
        endPanel = w().CreateObject("EndDayPanel");
        endPanel->SetActive(false);
        clock->endDayPanel = endPanel;
        clock->incomeText_Money = MakeText("IncomeMoney");
        clock->incomeText_EXP = MakeText("IncomeExp");
        // Both are null unless MakeWalletAndLevel ran earlier, which gives a clock with no wallet
        // or level to read income from.
        clock->_level = level;
        clock->_coins = coins;
        go->SetActive(true);
        return clock;
    }

    // The thresholds put level 2 at 100 experience, so a gain of 130 crosses one of them and
    // leaves 30 over.
    void MakeWalletAndLevel(int money = 100) {
        engine::GameObject* go = w().CreateObject("Wallet");
        go->SetActive(false);
        coins = go->AddComponent<Coins>();
        coins->initCoin = money;
        go->SetActive(true);
        engine::GameObject* lv = w().CreateObject("Level");
        lv->SetActive(false);
        level = lv->AddComponent<Level>();
        level->expOnLevel = {0, 100, 200, 300};
        lv->SetActive(true);
    }

    // Must run before MakeClock, since the clock reads these keys while loading. The total goes
    // through a float, as in the real store; the values used here survive that exactly.
    void Store(double total, bool running) {
        w().Prefs().SetFloat(DayController::kTotalElapsedKey, static_cast<float>(total));
        w().Prefs().SetInt(DayController::kIsDayRunningKey, running ? 1 : 0);
    }

    // The listener appends to the member times on each refresh, so tests look there after stepping
    // frames. It captures the fixture and counts only events raised after this call.
    std::vector<Time3> RecordTimes() {
        times.clear();
        DayController::OnTimeChanged().Add([this](int d, int h, int m) { times.emplace_back(d, h, m); });
        return times;
    }

    engine::World& w() { return hw.GetWorld(); }
    engine::testing::HeadlessWorld hw;
    Coins* coins = nullptr;
    Level* level = nullptr;
    engine::GameObject* startPanel = nullptr;
    engine::GameObject* endPanel = nullptr;
    std::vector<Time3> times;
};

// With 1440 s to a day, a total of 1500 is one whole day plus 60 s: day 2 at 01:00. On the
// continuous clock the same total gives hour 1500 / 60 = 25, while the day number is still 2.
TEST_F(DayClockTest, DayAndTimeComeFromTheStoredTotal) {
    const struct {
        double total;
        bool continuous;
        Time3 expected;
        const char* timer;
    } cases[] = {
        {2880, false, {3, 0, 0}, "00:00"},   // two whole days
        {61, false, {1, 1, 1}, "01:01"},     // one game minute per real second
        {1439, false, {1, 23, 59}, "23:59"},
        {1500, true, {2, 25, 0}, "25:00"},   // the hour counts on from the first day
        {1500, false, {2, 1, 0}, "01:00"},
    };
    for (const auto& c : cases) {
        Store(c.total, true);
        DayController* clock = MakeClock(c.continuous);
        w().RunFrames(1, 0.0);
        EXPECT_EQ(Time3(clock->CurrentDay(), clock->CurrentHour(), clock->CurrentMinute()), c.expected) << c.total;
        EXPECT_EQ(clock->TimerText.Get()->GetText(), c.timer) << c.total;
        EXPECT_EQ(clock->dayTimeText.Get()->GetText(), "Day: " + std::to_string(std::get<0>(c.expected)));
        EXPECT_FALSE(startPanel->ActiveSelf()) << "a loaded running clock shows no start banner";
        // The old clock has to be gone before the next case. Otherwise the new one would count as
        // a later copy, hand over its references and destroy itself without loading the new total.
        w().Destroy(&clock->GetGameObject());
        w().RunFrames(1, 0.0);
    }
}

// Nothing is stored beforehand, so the clock finds no running day and has to begin day 1 by
// itself, unlike the cases above where the running flag is set.
TEST_F(DayClockTest, AFirstRunStartsTheFirstDayWithItsBanner) {
    MakeWalletAndLevel();
    DayController* clock = MakeClock();
    w().RunFrames(1, 0.0);
    EXPECT_TRUE(clock->isDayRunning);
    EXPECT_TRUE(startPanel->ActiveSelf());
    EXPECT_EQ(clock->startDayText.Get()->GetText(), "Day: 1");
    w().ApplicationPause(true);
    EXPECT_EQ(w().Prefs().GetInt(DayController::kIsDayRunningKey), 1) << "a pause saves the clock";
}

TEST_F(DayClockTest, TheDayEndShowsTheDaysIncomeAndTheNextDayBannerFades) {
    MakeWalletAndLevel(100);
    w().RunFrames(1, 0.0);
    // Half a second short of the first day's end, so that a single one-second frame takes the
    // total to 1440.5 and ends the day.
    Store(1439.5, true);
    w().Prefs().SetFloat(DayController::kYesterdayMoneyKey, 100.f);
    w().Prefs().SetFloat(DayController::kYesterdayExpKey, 0.f);
    DayController* clock = MakeClock();
    w().RunFrames(1, 0.0);
    coins->AddCoin(250);
    // The gain must count as 130 in total; reading only the progress within the level would show
    // 30.
    level->Addlevel(130);  // crosses the first threshold: level 2 with 30 left over
    ASSERT_EQ(level->LevelID(), 2);
    EXPECT_EQ(clock->yesterdayIncomeExp, 0.f) << "a level check leaves the experience baseline alone";
    RecordTimes();

    w().Frame(1.0);
    EXPECT_EQ(times.back(), Time3(2, 0, 0));
    ASSERT_TRUE(endPanel->ActiveSelf());
    EXPECT_EQ(clock->incomeText_Money.Get()->GetText(), "250");
    EXPECT_EQ(clock->incomeText_EXP.Get()->GetText(), "130") << "the day's experience, across the level-up";
    EXPECT_TRUE(startPanel->ActiveSelf());
    EXPECT_EQ(clock->startDayText.Get()->GetText(), "Day: 2");
    EXPECT_FLOAT_EQ(w().Prefs().GetFloat(DayController::kTotalElapsedKey), 1440.5f) << "the day end saves";
    // Income is shown before the baseline moves: 350 - 100 = 250 on the panel, then 350 becomes
    // the starting point for day 2.
    EXPECT_FLOAT_EQ(clock->yesterdayIncomeMoney, 350.f);

    // Halfway through the one-second fade alpha is near 0.5; the wide bounds allow for the 0.1 s
    // steps. The next 0.7 s take it to 1.2 s, past the end.
    w().Advance(0.5, 0.1);
    const float half = clock->startDayCanvas.Get()->alpha;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    w().Advance(0.7, 0.1);
    EXPECT_FALSE(startPanel->ActiveSelf()) << "the banner fades out over one second";
    EXPECT_TRUE(endPanel->ActiveSelf()) << "the income panel stays up until the next day is taken";
    clock->NextDay();
    EXPECT_FALSE(endPanel->ActiveSelf());
}

// The refs are ids inside the scene: components for most fields, the object itself for
// endDayPanel. Loading the same scene twice produces a second clock together with a new level,
// wallet and label, and these must replace the ones that went with the first load.
TEST_F(DayClockTest, AReloadedSceneGivesTheRunningClockItsLevelWalletAndHud) {
    hw.AddScene("Garage", R"({"objects":[
        {"id":1,"name":"Clock","components":[{"id":2,"type":"DayController","fields":{
            "_level":{"ref":4},"_coins":{"ref":6},"TimerText":{"ref":8},"endDayPanel":{"ref":9},
            "incomeText_EXP":{"ref":11}}}]},
        {"id":3,"name":"Level","components":[{"id":4,"type":"Level","fields":{"expOnLevel":[0,100,200]}}]},
        {"id":5,"name":"Wallet","components":[{"id":6,"type":"Coins","fields":{"initCoin":10}}]},
        {"id":7,"name":"Timer","components":[{"id":8,"type":"Text"}]},
        {"id":9,"name":"EndPanel","active":false,"components":[]},
        {"id":10,"name":"IncomeExp","components":[{"id":11,"type":"Text"}]}]})");
    w().LoadScene("Garage");
    w().RunFrames(2);
    DayController* clock = DayController::Instance();
    ASSERT_NE(clock, nullptr);
    w().LoadScene("Garage");
    w().RunFrames(2);
    ASSERT_EQ(DayController::Instance(), clock) << "the first clock keeps running";
    EXPECT_EQ(w().FindObjectsOfType<DayController>().size(), 1u);
    Level* newLevel = w().FindObjectOfType<Level>();
    ASSERT_NE(newLevel, nullptr);
    EXPECT_EQ(clock->_level.Get(), newLevel);
    EXPECT_EQ(clock->_coins.Get(), w().FindObjectOfType<Coins>());
    auto* timer = w().Find("Timer")->GetComponent<engine::Text>();
    EXPECT_EQ(clock->TimerText.Get(), timer);
    EXPECT_EQ(timer->GetText(), "00:00");

    newLevel->Addlevel(40);
    // Set just under the boundary so that a 0.02 s frame reaches 1440.01 and ends the day. The 40
    // experience was added to the new level, so a stale reference could not produce it.
    clock->totalElapsedSeconds = 1439.99;
    w().Frame(0.02);
    EXPECT_EQ(clock->CurrentDay(), 2);
    EXPECT_EQ(clock->incomeText_EXP.Get()->GetText(), "40") << "the income is read from the new scene's level";
}

// At 540000 s neighbouring floats lie 0.0625 apart, so a step of about 0.0167 is under half that
// gap and would be rounded away. The run starts on day 376 at 00:00 and covers 12000 s, which is
// 12000 game minutes.
TEST_F(DayClockTest, TwoHundredGameHoursRunAtOneGameMinutePerSecondPastTheFloatLimit) {
    // 150 hours of play: a float total no longer moves by a 1/60 s step there.
    constexpr double kStart = 150.0 * 3600.0;
    Store(kStart, true);
    DayController* clock = MakeClock();
    w().RunFrames(1, 0.0);
    long long lastMinute = -1;
    int minuteSteps = 0;
    bool monotonic = true;
    DayController::OnTimeChanged().Add([&](int d, int h, int m) {
        // Minutes since day 1 began, so 23:59 and the following 00:00 differ by one and a day
        // change needs no special case.
        const long long stamp = (static_cast<long long>(d) - 1) * 1440 + h * 60LL + m;
        // Many frames fall within one minute and repeat its stamp; these are passed over. The
        // first stamp has no predecessor and is not counted as a step.
        if (lastMinute >= 0 && stamp != lastMinute) {
            if (stamp != lastMinute + 1) monotonic = false;
            ++minuteSteps;
        }
        lastMinute = stamp;
    });
    constexpr int kGameHours = 200;
    w().Advance(kGameHours * 60.0, 1.0 / 60.0);
    EXPECT_NEAR(clock->totalElapsedSeconds, kStart + kGameHours * 60.0, 0.01);
    EXPECT_TRUE(monotonic) << "every game minute is seen once, in order";
    // One minute of slack, because the sum of many 1/60 s steps may end just short of the last
    // boundary.
    EXPECT_NEAR(minuteSteps, kGameHours * 60, 1);
    const double expectedTotal = kStart + kGameHours * 60.0;
    EXPECT_EQ(clock->CurrentDay(), static_cast<int>(expectedTotal / 1440.0) + 1);
    w().ApplicationQuit();
    // Rounding to the nearest float at 552000 s costs at most 0.03125, well inside the tolerance.
    EXPECT_NEAR(w().Prefs().GetFloat(DayController::kTotalElapsedKey), expectedTotal, 0.1)
        << "the stored key keeps its float type";
}

// The first enable finds no clock and subscribes to nothing, so the mirror has to be disabled and
// enabled again once a clock exists. After the last disable the clock moves on to 02:07 while the
// label keeps 02:06.
TEST_F(DayClockTest, DayUIUpdaterMirrorsTheClockOnlyWhenOneExists) {
    engine::GameObject* go = w().CreateObject("Mirror");
    go->SetActive(false);
    auto* mirror = go->AddComponent<DayUIUpdater>();
    mirror->Day = TranslatableString({{"en", "Day"}, {"ru", "День"}});
    mirror->timerText = MakeText("MirrorTimer");
    go->SetActive(true);
    EXPECT_EQ(mirror->timerText.Get()->GetText(), "") << "no clock: nothing shown";
    go->SetActive(false);

    Store(125, true);
    MakeClock();
    w().RunFrames(1, 0.0);
    go->SetActive(true);
    EXPECT_EQ(mirror->timerText.Get()->GetText(), "02:05");
    w().Frame(60.0 / 60.0);
    EXPECT_EQ(mirror->timerText.Get()->GetText(), "02:06");
    go->SetActive(false);
    w().Frame(1.0);
    EXPECT_EQ(mirror->timerText.Get()->GetText(), "02:06") << "a disabled mirror stops listening";
}

TEST_F(DayClockTest, GameTimeManagerStartsAtOnePmAndTurnsTheDayAtMidnight) {
    engine::GameObject* go = w().CreateObject("GameTime");
    go->SetActive(false);
    auto* clock = go->AddComponent<GameTimeManager>();
    clock->dayDurationInSeconds = 1440.f;
    clock->timeText = MakeText("Time");
    clock->dayText = MakeText("DayNo");
    go->SetActive(true);
    EXPECT_EQ(w().Prefs().GetInt(GameTimeManager::PREF_DAY), 1);
    EXPECT_EQ(clock->timeText.Get()->GetText(), "13:00");
    std::vector<int> days;
    // Added after activation, so only later changes are recorded; the list must then hold exactly
    // one entry.
    clock->OnDayChanged.Add([&](int d) { days.push_back(d); });
    // From 13:00 to midnight is 11 hours, or 660 game minutes at one per second. Steps of 0.25 s
    // are exact in binary and add up without drift.
    w().Advance(660.0, 0.25);
    EXPECT_EQ(days, std::vector<int>{2});
    EXPECT_EQ(clock->dayText.Get()->GetText(), "Day: 2");
    EXPECT_EQ(clock->timeText.Get()->GetText(), "00:00");
}

TEST_F(DayClockTest, DayCycleStarsComeOnPastTheMiddleAndGoAtTheWrap) {
    engine::GameObject* go = w().CreateObject("Sky");
    go->SetActive(false);
    auto* cycle = go->AddComponent<DayCycleManager>();
    cycle->DayDuration = 30.f;
    auto* stars = w().CreateObject("Stars")->AddComponent<engine::ParticleSystem>();
    cycle->Stars = stars;
    auto* sun = w().CreateObject("Sun")->AddComponent<engine::Light>();
    // Set before the first frame, because Start takes this value as the sun's full strength.
    sun->intensity = 2.f;
    cycle->Sun = sun;
    cycle->SunCurve.keys = {{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}};
    go->SetActive(true);
    // 14 s of 30 is phase 0.467, still below 0.48, where the curve gives 0.467 / 0.5 = 14/15. The
    // following advances reach 14.6 s (phase 0.487) and 30.1 s, which wraps to about 0.003.
    w().Advance(14.0, 0.1);
    EXPECT_FALSE(cycle->StarsOn());
    EXPECT_NEAR(sun->intensity, 2.f * (14.f / 15.f), 0.05f) << "the sun follows its curve from its start intensity";
    w().Advance(0.6, 0.1);
    EXPECT_TRUE(cycle->StarsOn()) << "on from phase 0.48 (14.4 s)";
    w().Advance(15.5, 0.1);
    EXPECT_FALSE(cycle->StarsOn()) << "off again after the wrap at 30 s";
    EXPECT_LT(cycle->TimeOfDay, 0.1f);
}

}  // namespace
}  // namespace game
