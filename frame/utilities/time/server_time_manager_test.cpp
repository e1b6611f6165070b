/*
 * Exercises the server clock, the date helpers, the yearly window and the date-range trigger
 * against a headless world and an overridden clock. Most server-time cases set a device time, feed
 * in a server text or a stored value, and compare the resulting difference. Restarting the world
 * separates what was persisted from what was merely held in memory. The trigger test moves the
 * calendar in and out of the window and counts how often the event fires.
 */
#include "frame/utilities/time/server_time_manager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/util/clock.hpp"
#include "frame/utilities/time/date_range_event_trigger.hpp"
#include "frame/utilities/time/date_time_helper.hpp"
#include "frame/utilities/time/month_day_range.hpp"
#include "monetization/platform/post_utils.hpp"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// Local wall-clock times are pinned through the UTC clock, so the tests hold
// in any time zone.
void SetLocalNow(int y, int mo, int d, int h, int mi, int s) {
    engine::Clock::SetNowOverride(DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local));
}

// GoogleTest constructs a new fixture for each test, so run state and objects are not carried from
// one test to the next through `hw`.
class ServerTimeTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;
    // Must be declared after `hw`, since members initialise in declaration order. It is bound
    // once, so code that runs after a restart asks `hw` for the world again.
    engine::World& w = hw.GetWorld();
    // The ping is a plain static here; put it back for the tests after this one.
    void TearDown() override { PostUtils::LastPingMS = 0; }
};

TEST_F(ServerTimeTest, WithoutADifferenceServerTimeIsLocalTime) {
    SetLocalNow(2026, 5, 1, 10, 0, 0);
    EXPECT_EQ(ServerTimeManager::GetCurrentServerTime(), DateTime::Now());
    EXPECT_EQ(ServerTimeManager::Difference(), TimeSpan());
}

TEST_F(ServerTimeTest, LoadServerTimeStoresTheDifferenceWithHalfThePing) {
    SetLocalNow(2026, 5, 1, 10, 0, 0);
    PostUtils::LastPingMS = 300;
    ASSERT_TRUE(ServerTimeManager::LoadServerTime("2026-05-01 11:00:00"));
    // Half of the 300 ms round trip stands for the answer's way back, added to the one-hour gap.
    const TimeSpan expected = TimeSpan(1, 0, 0) + TimeSpan::FromMilliseconds(150);
    EXPECT_EQ(ServerTimeManager::Difference(), expected);
    EXPECT_EQ(w.Prefs().GetString(ServerTimeManager::kDiffKey), std::to_string(expected.Ticks()));
    EXPECT_EQ(ServerTimeManager::GetCurrentServerTime(), DateTime::Now() + expected);

    // The next run reads the stored difference back.
    hw.Restart();
    EXPECT_EQ(ServerTimeManager::Difference(), expected);
    // 11:00:00 minus 1 h 0.150 s is 09:59:59.850, and the format drops the fraction.
    EXPECT_EQ(ServerTimeManager::ConvertServerTimeToLocal("11:00:00"), "09:59:59");
}

// The two dated texts miss the limit by one second on either side: 365 days plus 1 s ahead, and
// the same behind. With the ping at 0 nothing else enters the sum.
TEST_F(ServerTimeTest, BadServerTextsChangeNothing) {
    SetLocalNow(2026, 5, 1, 10, 0, 0);
    // A year either way is past any real clock error.
    const char* refused[] = {"not a time", "2027-05-01 10:00:01", "2025-05-01 09:59:59", ""};
    for (const char* text : refused) {
        // A fresh capture for each text keeps the count of one error per refusal from adding up
        // across the loop.
        engine::LogCapture cap;
        EXPECT_FALSE(ServerTimeManager::LoadServerTime(text)) << text;
        EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1) << text;
    }
    // Checked after the whole loop, so it shows that no refused text reached the store.
    EXPECT_FALSE(w.Prefs().HasKey(ServerTimeManager::kDiffKey));
    EXPECT_EQ(ServerTimeManager::Difference(), TimeSpan());
    {
        engine::LogCapture cap;
        // The text does not fit HH:mm:ss, so it comes back as given instead of as an empty or
        // partly converted time.
        EXPECT_EQ(ServerTimeManager::ConvertServerTimeToLocal("25:00"), "25:00");
        EXPECT_TRUE(cap.ContainsError("Failed to parse server time: 25:00"));
    }
    // A year exactly is still accepted.
    EXPECT_TRUE(ServerTimeManager::LoadServerTime("2027-05-01 10:00:00"));
}

TEST_F(ServerTimeTest, AWrongDeviceClockIsCorrectedEvenWhenItIsWeeksOff) {
    // The device thinks it is 1 May; the server says 10 June.
    SetLocalNow(2026, 5, 1, 10, 0, 0);
    engine::LogCapture cap;
    EXPECT_TRUE(ServerTimeManager::LoadServerTime("2026-06-10 10:00:00"));
    EXPECT_EQ(ServerTimeManager::GetCurrentServerTime(), DateTime(2026, 6, 10, 10, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
    hw.Restart();
    // From 1 May to 10 June is 30 + 10 = 40 days, well inside the 365-day limit, and the value
    // survives the restart.
    EXPECT_EQ(ServerTimeManager::Difference(), TimeSpan(40, 0, 0, 0));
}

// Covers text that is no number, 366 days in both directions, and the two ends of the 64-bit
// range. INT64_MIN matters because it has no positive counterpart, so a check that took the
// absolute value would overflow.
TEST_F(ServerTimeTest, AStoredDifferenceThatIsNoNumberOrTooLargeCountsAsNone) {
    for (const std::string& stored :
         {std::string("abc"), std::to_string(TimeSpan(366, 0, 0, 0).Ticks()),
          std::to_string(-TimeSpan(366, 0, 0, 0).Ticks()), std::to_string(std::numeric_limits<int64_t>::min()),
          std::to_string(std::numeric_limits<int64_t>::max())}) {
        // The world is fetched anew on each pass, because the previous pass restarted it.
        hw.GetWorld().Prefs().SetString(ServerTimeManager::kDiffKey, stored);
        // The store is read once per run, so the planted text takes effect through a restart.
        hw.Restart();
        EXPECT_EQ(ServerTimeManager::Difference(), TimeSpan()) << stored;
        // No clock override is set in this test, so the two readings may differ slightly; under
        // one second is close enough.
        EXPECT_LT((ServerTimeManager::GetCurrentServerTime() - DateTime::Now()).Duration(), TimeSpan(0, 0, 1, 0))
            << stored;
    }
}

TEST_F(ServerTimeTest, SecondsLeftForAnIntervalIsZeroAtTheBoundary) {
    struct Case {
        int h, m, s, interval, elapsed, left;
    };
    // 10:59:30 is second 39570 of the day, and 39570 % 3600 = 3570, leaving 30. At second 7 an
    // interval of 5 has 2 elapsed and 3 left.
    const Case cases[] = {{10, 0, 0, 3600, 0, 0}, {10, 59, 30, 3600, 3570, 30}, {0, 0, 7, 5, 2, 3}};
    for (const Case& c : cases) {
        SetLocalNow(2026, 5, 1, c.h, c.m, c.s);
        EXPECT_EQ(ServerTimeManager::GetSecondsElapsedForInterval(c.interval), c.elapsed);
        EXPECT_EQ(ServerTimeManager::GetSecondsLeftForInterval(c.interval), c.left);
    }
    SetLocalNow(2026, 5, 1, 10, 59, 30);
    EXPECT_EQ(ServerTimeManager::GetCurrentServerTimeInSeconds(), 59 * 60 + 30);
    engine::LogCapture cap;
    // Zero is refused before the modulo, which would otherwise divide by zero.
    EXPECT_EQ(ServerTimeManager::GetSecondsLeftForInterval(0), 0);
    EXPECT_TRUE(cap.ContainsError("must be positive"));
}

TEST(DateTimeHelper, FormatsTheSpanWithoutDays) {
    // The day is dropped, not folded into the hours, so the result is not "26:03:04".
    EXPECT_EQ(DateTimeHelper::FormatTimeSpan(TimeSpan(1, 2, 3, 4)), "02:03:04");
    EXPECT_EQ(DateTimeHelper::FormatTimeSpan(TimeSpan(0, 0, 5)), "00:00:05");
}

TEST_F(ServerTimeTest, TimeUntilNextDayRunsToServerMidnight) {
    SetLocalNow(2026, 5, 1, 22, 30, 0);
    EXPECT_EQ(DateTimeHelper::GetTimeUntilNextDay(), TimeSpan(1, 30, 0));
}

// The winter window compares as 1201 to 115. Since the end is smaller, a date matches on either
// side: 1231 is at least 1201 and 110 is at most 115, while 116 and 1130 satisfy neither.
TEST(MonthDayRange, IncludesBothEndsAndCrossesTheNewYear) {
    const MonthDayRange winter{12, 1, 1, 15};
    EXPECT_TRUE(winter.IsWithinRange(DateTime(2026, 12, 31)));
    EXPECT_TRUE(winter.IsWithinRange(DateTime(2027, 1, 10)));
    EXPECT_TRUE(winter.IsWithinRange(DateTime(2026, 12, 1)));
    EXPECT_TRUE(winter.IsWithinRange(DateTime(2027, 1, 15)));
    EXPECT_FALSE(winter.IsWithinRange(DateTime(2027, 1, 16)));
    EXPECT_FALSE(winter.IsWithinRange(DateTime(2026, 11, 30)));
    const MonthDayRange oneDay{7, 4, 7, 4};
    // Just month and day are compared, so a late hour on the last day still counts.
    EXPECT_TRUE(oneDay.IsWithinRange(DateTime(2026, 7, 4, 23, 59)));
    EXPECT_FALSE(oneDay.IsWithinRange(DateTime(2026, 7, 5)));
}

TEST_F(ServerTimeTest, DateRangeTriggerFiresOnceInsideAndRemovesItsObjectOutside) {
    SetLocalNow(2026, 12, 20, 12, 0, 0);
    engine::GameObject* inside = w.CreateObject("inside");
    // Kept inactive while the range, interval and listener are set, so that the trigger is fully
    // configured before the object is activated.
    inside->SetActive(false);
    auto* trigger = inside->AddComponent<DateRangeEventTrigger>();
    trigger->dateRange = {12, 1, 1, 15};
    trigger->checkInterval = 1.f;
    int fired = 0;
    trigger->onDateRangeActive.Add([&] { ++fired; });
    inside->SetActive(true);
    w.Advance(3.0, 0.1);
    // Three seconds span several one-second intervals, yet the event has fired once.
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(trigger->eventTriggered);

    // Once the date has left the window, the next entry fires again.
    SetLocalNow(2027, 2, 1, 12, 0, 0);
    // Check is called directly, with no frame run in between, so the date change is tested apart
    // from the component's own timing.
    EXPECT_FALSE(trigger->Check());
    SetLocalNow(2027, 12, 2, 12, 0, 0);
    EXPECT_TRUE(trigger->Check());
    EXPECT_EQ(fired, 2);

    SetLocalNow(2026, 6, 1, 12, 0, 0);
    engine::GameObject* outside = w.CreateObject("outside");
    outside->SetActive(false);
    outside->AddComponent<DateRangeEventTrigger>()->dateRange = {12, 1, 1, 15};
    outside->SetActive(true);
    w.Frame(0.1);
    // June is outside the first object's window as well, yet that object survives the same frame;
    // the one that started outside its window is removed.
    EXPECT_EQ(w.Find("outside"), nullptr);
    EXPECT_NE(w.Find("inside"), nullptr);
}

}  // namespace
}  // namespace game
