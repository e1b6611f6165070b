/*
 * Checks the path from a logged event to the line in the local event file, mostly by moving the
 * world's time and reading the file back. The first event of a run is written immediately and
 * later ones wait for the batch, so several tests end with a pause or quit to flush the queue. The
 * activation tests check that the application key stays out of logs and files and that bad
 * settings leave analytics off.
 */
#include "monetization/analytics/analytics.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/json/json_utility.hpp"
#include "monetization/analytics/analytics_sink.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/monetization_test_fixture.hpp"
#include "monetization/currencies/purchasable_item_collection.hpp"
#include "monetization/analytics/tallymark_activator.hpp"

namespace game {
namespace {

using testing::MonetizationTest;

// Reads the event file back from the data folder of the fixture's world, so the tests judge what
// was really written rather than what was queued.
class AnalyticsTest : public MonetizationTest {
protected:
    std::filesystem::path File() { return hw.DataDir() / LocalAnalyticsSink::kFileName; }
    /// The "event" of every line of the file; a line that is not one JSON object fails the test.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        std::ifstream in(File());
        std::string line;
        while (std::getline(in, line)) {
            std::optional<engine::Json> doc = engine::JsonUtility::Parse(line);
            EXPECT_TRUE(doc && doc->is_object() && (*doc)["event"].is_string()) << line;
            // The condition is repeated because EXPECT_TRUE records a failure without stopping,
            // and a broken line must not be dereferenced.
            if (doc && doc->is_object() && (*doc)["event"].is_string())
                names.push_back((*doc)["event"].get<std::string>());
        }
        return names;
    }
    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AnalyticsTest, EventsCloseTogetherAreBatchedAndAppendedInOrder) {
    Play(1);
    Analytics::LogEvent("first");
    EXPECT_EQ(Events(), (std::vector<std::string>{"first"}));
    Play(1);
    // Queued, as only one second has passed since the first event. Its batch is due five seconds
    // from here, and the third event, two seconds later, does not move that.
    Analytics::LogEvent("second");
    Play(2);
    Analytics::LogEvent("third", "p=1");
    Analytics::LogEvent("");  // ignored
    EXPECT_EQ(Analytics::PendingCount(), 2);
    EXPECT_TRUE(Analytics::IsProcessing());
    // Now 4.9 seconds after the second event was queued, just short of the batch, so the file
    // still holds one line.
    Play(2.9);
    EXPECT_EQ(Events().size(), 1u);
    Play(0.2);  // five seconds after the first queued event
    EXPECT_EQ(Events(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(Analytics::IsProcessing());
    // The next event is measured against the batch just processed.
    Play(1);
    Analytics::LogEvent("fourth");
    EXPECT_EQ(Analytics::PendingCount(), 1);
}

TEST_F(AnalyticsTest, QueuedEventsAreWrittenWhenTheGamePauses) {
    Analytics::LogEvent("a");
    Analytics::LogEvent("b");
    // No time is played, so the batch delay cannot have run out; just the pause handler can write
    // the second event.
    W().ApplicationPause(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(AnalyticsTest, TimedEventPassesOncePerDelayInWholeSeconds) {
    Analytics::LogTimedEvent("rate", 3);
    Play(3);
    Analytics::LogTimedEvent("rate", 3);  // exactly 3 s later: dropped
    Play(1);
    // Four whole seconds exceed the delay of 3, so this call is accepted. It is still within five
    // seconds of the first event and therefore queued, which is why the quit has to come before
    // reading.
    Analytics::LogTimedEvent("rate", 3);
    W().ApplicationQuit();
    EXPECT_EQ(Events(), (std::vector<std::string>{"rate", "rate"}));
}

TEST_F(AnalyticsTest, OddNamesStayOneLineEach) {
    const std::string name = "promo_click_\"x\"\nsecond line";
    Analytics::LogEvent(name);
    // Far above the 128-byte limit for names, so the sink has to cut it.
    Analytics::LogEvent(std::string(4000, 'n'));
    W().ApplicationQuit();
    std::vector<std::string> events = Events();
    ASSERT_EQ(events.size(), 2u);
    // The quotes and the line break come back unchanged, as JSON escapes them inside a single line
    // of the file.
    EXPECT_EQ(events[0], name);
    EXPECT_EQ(events[1].size(), LocalAnalyticsSink::kMaxNameBytes);
}

TEST_F(AnalyticsTest, PurchasesAndGrantsReportTheirEvents) {
    CurrencyCollectionSO::Collection()->LoadSaveFromString("Gold=100");
    PurchasableItemSO* helmet = PurchasableItemCollection::Collection()->Find("Helmet");
    // An assertion that stops the test, since the repeated purchase below means nothing unless the
    // item is owned.
    ASSERT_TRUE(helmet->BuyWithCurrency());
    helmet->Purchase();  // owned already: not an acquisition
    W().ApplicationQuit();
    EXPECT_EQ(Events(), (std::vector<std::string>{"purchase_Helmet"}));
}

TEST_F(AnalyticsTest, ApplicationKeyNeverReachesALogLineOrAFile) {
    // Started before activation and kept across the restart, so log lines of both runs are
    // searched.
    engine::LogCapture cap;
    EXPECT_TRUE(TallymarkActivator::Activate());
    Analytics::LogEvent("after_activation");
    CurrencyCollectionSO::Collection()->LoadSaveFromString("Gold=100");
    // No time has passed since the previous event, so the purchase event is still queued when the
    // restart comes.
    PurchasableItemCollection::Collection()->Find("Helmet")->BuyWithCurrency();
    hw.Restart();
    Analytics::LogEvent("second_run");
    W().ApplicationQuit();

    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Analytics activated"));
    for (const engine::LogEntry& e : cap.Entries())
        EXPECT_EQ(e.text.find(testing::kTestAnalyticsKey), std::string::npos) << e.text;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(hw.DataDir())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(ReadAll(entry.path()).find(testing::kTestAnalyticsKey), std::string::npos) << entry.path();
    }
    EXPECT_GE(files, 2);  // the preference store and the event file at least
    // The helmet purchase between after_activation and second_run: the count holds only if the
    // queued event was flushed at the restart and the second run appended to the same file.
    EXPECT_EQ(Events().size(), 3u);
}

TEST_F(AnalyticsTest, BadSettingsKeepAnalyticsOffWithoutQuotingThem) {
    struct Case {
        std::string text;
        const char* error;
    };
    const std::string key = testing::kTestAnalyticsKey;
    // In order: a key one character short, one character too long, unterminated JSON, a wrong
    // field name, and a good key next to a value nested 100000 deep, which only the depth check
    // can refuse.
    const Case cases[] = {
        {R"({"applicationKey": ")" + key.substr(0, 35) + "\"}", "Analytics application key is malformed"},
        {R"({"applicationKey": ")" + key + "x\"}", "Analytics application key is malformed"},
        {R"({"applicationKey": ")" + key, "hold no applicationKey text"},
        {R"({"appKey": ")" + key + "\"}", "hold no applicationKey text"},
        {R"({"applicationKey": ")" + key + R"(", "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "'resources/AnalyticsSettings.json' are nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case needs its own world, because activation is attempted once per run state and
        // its outcome is remembered.
        engine::testing::HeadlessWorld run;
        run.AddFile("resources/AnalyticsSettings.json", c.text);
        engine::LogCapture cap;
        EXPECT_FALSE(TallymarkActivator::Activate());
        // The event is processed but finds no sink, so the file must not even be created.
        Analytics::LogEvent("ignored");
        EXPECT_TRUE(cap.ContainsError(c.error));
        // Searching for the first eight characters also catches a message that quotes just part of
        // the key.
        for (const engine::LogEntry& e : cap.Entries()) EXPECT_EQ(e.text.find(key.substr(0, 8)), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(run.DataDir() / LocalAnalyticsSink::kFileName));
    }
}

}  // namespace
}  // namespace game
