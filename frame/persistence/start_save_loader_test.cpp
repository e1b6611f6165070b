/*
 * Runs the start-up load end to end in a headless world: preferences are seeded, a loader object
 * is created, frames are run, and then the stored types, the owners' state and the session record
 * are checked. The key list added in SetUp decides which keys take part. Tests that need a second
 * launch call Restart, because a second loader in the same world loads nothing. Where time
 * matters, the clock override is set before the run that counts the session.
 */
#include "frame/persistence/start_save_loader.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/util/clock.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/persistence/session_storage.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/store/so_iap_catalog.hpp"
#include "monetization/store/so_item_iap.hpp"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::PrefType;

DateTime Utc(int y, int mo, int d, int h, int mi, int s = 0) { return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Utc); }

class StartSaveLoaderTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;

    void SetUp() override {
        // The list names "absent", which is not seeded, so the first test can check that loading a
        // listed key does not create it.
        hw.AddFile("resources/GameKeys.json",
                   R"({"Keys": ["IAPsAds", "Currencies", "Sessions", "coins", "ratio", "code", "twelve", "half",
                                "abc", "blank", "absent", "big"]})");
        hw.AddFile("resources/CURRENCIES.json", R"({"Currencies": [{"name": "Gold"}]})");
        hw.AddFile("resources/SO_IAPCatalog.json",
                   R"({"iapItems": [{"IAP_ID": "gold_pack", "Consumable": true, "AdsRequired": 5}]})");
    }

    engine::World& W() { return hw.GetWorld(); }

    /// One run's start: the loader's scene starts, and a frame later it loads.
    void StartRun() {
        // Two frames are needed: the load does not happen in the loader's first frame but in the
        // one after it.
        W().CreateObject("Loader")->AddComponent<StartSaveLoader>();
        W().RunFrames(2);
    }
};

TEST_F(StartSaveLoaderTest, RoutesOwnedKeysAndKeepsEveryOtherValueAndType) {
    engine::PrefStore& prefs = W().Prefs();
    // The two owned keys are seeded in their owners' own text forms. The 2 watched ads and the 150
    // Gold checked further down show that the owners received and parsed them.
    prefs.SetString("IAPsAds", "gold_pack==2 ");
    prefs.SetString("Currencies", "Gold=150");
    prefs.SetInt("coins", 12);
    prefs.SetFloat("ratio", 1.5f);
    prefs.SetString("code", "007");
    prefs.SetString("twelve", "12");
    prefs.SetString("half", "1.5");
    prefs.SetString("abc", "abc");
    prefs.SetString("blank", "");
    // The number is beyond a 32-bit int, and a float cannot hold all of its digits, so neither
    // form prints back as the same text and it must stay a string.
    prefs.SetString("big", "99999999999");
    int raised = 0;
    StartSaveLoader::OnSavesLoaded().Add([&] { ++raised; });

    W().CreateObject("Loader")->AddComponent<StartSaveLoader>();
    // The frames are run one by one here, unlike in StartRun, to show that nothing is loaded after
    // the first.
    W().Frame(0.1);
    EXPECT_FALSE(SaveLoad::Inited()) << "the load waits one frame after the scene starts";
    W().Frame(0.1);
    ASSERT_TRUE(SaveLoad::Inited());
    EXPECT_EQ(raised, 1);

    EXPECT_EQ(SO_IAPCatalog::LocalIAPCatalog()->GetItemByID("gold_pack")->AdsWatched(), 2);
    EXPECT_EQ(CurrencyCollectionSO::Collection()->Find("Gold")->Quantity(), 150);
    EXPECT_TRUE(SessionStorage::IsInited());
    EXPECT_EQ(prefs.GetString("IAPsAds"), "gold_pack==2 ");
    EXPECT_EQ(prefs.GetString("Currencies"), "Gold=150");

    struct Expect {
        const char* key;
        PrefType type;
        std::string text;
    };
    // "blank" and "absent" both read back as empty text, so only the type column tells a stored
    // empty string from a missing key.
    const Expect expected[] = {
        {"coins", PrefType::Int, "12"},     {"ratio", PrefType::Float, "1.5"}, {"code", PrefType::String, "007"},
        {"twelve", PrefType::Int, "12"},    {"half", PrefType::Float, "1.5"},  {"abc", PrefType::String, "abc"},
        {"blank", PrefType::String, ""},    {"absent", PrefType::None, ""},
        {"big", PrefType::String, "99999999999"},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(prefs.TypeOf(e.key), e.type) << e.key;
        EXPECT_EQ(SaveLoad::ReadAsText(e.key), e.text) << e.key;
    }
    // The write-back goes straight to the store: only the counted session is queued.
    ASSERT_EQ(SaveLoad::SaveQue().size(), 1u);
    EXPECT_EQ(SaveLoad::SaveQue()[0].Key, "Sessions");
}

TEST_F(StartSaveLoaderTest, ALoaderInALaterSceneLoadsNothing) {
    StartRun();
    ASSERT_TRUE(SaveLoad::Inited());
    int raised = 0;
    StartSaveLoader::OnSavesLoaded().Add([&] { ++raised; });
    // Seeded after the first load: a second load would turn this text into an int, so the String
    // type checked below proves that none took place.
    W().Prefs().SetString("twelve", "12");
    StartRun();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(W().Prefs().TypeOf("twelve"), PrefType::String);
}

TEST_F(StartSaveLoaderTest, MissingListsRouteNothing) {
    int raised = 0;
    StartSaveLoader::OnSavesLoaded().Add([&] { ++raised; });
    // Calls the routing directly, with two keys and one value. "twelve" is not in the store
    // beforehand; its value is not empty, so it is still written and becomes the int 12.
    StartSaveLoader::OnDataLoaded({"twelve", "half"}, {"12"});
    EXPECT_EQ(W().Prefs().GetInt("twelve"), 12);
    EXPECT_FALSE(W().Prefs().HasKey("half")) << "only pairs that both lists hold are routed";
    EXPECT_EQ(raised, 1);
}

struct SessionCase {
    const char* name;
    DateTime first;
    DateTime second;
    bool countsTwice;
};

TEST_F(StartSaveLoaderTest, SessionsAreCountedByIntervalOrUtcDate) {
    // The first two pairs are both 60 seconds apart and differ only in crossing midnight; the
    // third is 300 seconds apart on one date. Together they place the interval limit above 60 and
    // at or below 300 seconds.
    const SessionCase cases[] = {
        {"a minute apart on one UTC date", Utc(2026, 3, 10, 10, 0), Utc(2026, 3, 10, 10, 1), false},
        {"a minute apart across UTC midnight", Utc(2026, 3, 10, 23, 59, 30), Utc(2026, 3, 11, 0, 0, 30), true},
        {"five minutes apart", Utc(2026, 3, 10, 10, 0), Utc(2026, 3, 10, 10, 5), true},
    };
    for (const SessionCase& c : cases) {
        // The record outlives Restart, so without this the next case would inherit the first
        // session time of the case before it.
        W().Prefs().DeleteKey("Sessions");
        engine::Clock::SetNowOverride(c.first);
        StartRun();
        const std::string firstText = c.first.ToString("o");
        EXPECT_EQ(SessionStorage::Data().firstSessionUtc, firstText) << c.name;
        EXPECT_TRUE(firstText.ends_with("Z")) << firstText;

        hw.Restart();
        engine::Clock::SetNowOverride(c.second);
        StartRun();
        const SessionStorageData& data = SessionStorage::Data();
        EXPECT_EQ(data.firstSessionUtc, firstText) << c.name;
        EXPECT_EQ(data.lastSessionUtc, (c.countsTwice ? c.second : c.first).ToString("o")) << c.name;
        hw.Restart();
    }
}

TEST_F(StartSaveLoaderTest, SessionRecordIsStoredAsJsonAndListsEverySessionWhenAsked) {
    engine::GameObject* holder = W().CreateObject("Sessions");
    // Set before StartRun because the session is counted, and the record written, during the load.
    holder->AddComponent<SessionStorage>()->recordAllSessions = true;
    engine::Clock::SetNowOverride(Utc(2026, 3, 1, 12, 0));
    StartRun();
    const std::string stamp = Utc(2026, 3, 1, 12, 0).ToString("o");
    EXPECT_EQ(W().Prefs().GetString("Sessions"),
              R"({"firstSessionUtc":")" + stamp + R"(","lastSessionUtc":")" + stamp + R"(","allSessionsUtc":[")" +
                  stamp + R"("]})");

    // From 1 March 12:00 to 4 March 11:00 is 71 hours: two whole days, since the third is an hour
    // short, and 255600 seconds.
    engine::Clock::SetNowOverride(Utc(2026, 3, 4, 11, 0));
    EXPECT_EQ(SessionStorage::GetDaysSinceFirstSession(), 2);
    EXPECT_DOUBLE_EQ(SessionStorage::GetSecondsSinceLastSession(), (3 * 24 - 1) * 3600.0);
}

TEST_F(StartSaveLoaderTest, AnUnreadableSessionRecordStartsFresh) {
    W().Prefs().SetString("Sessions", "{not json");
    engine::Clock::SetNowOverride(Utc(2026, 3, 1, 12, 0));
    StartRun();
    EXPECT_EQ(SessionStorage::Data().firstSessionUtc, Utc(2026, 3, 1, 12, 0).ToString("o"));
    EXPECT_NE(W().Prefs().GetString("Sessions"), "{not json");

    // A damaged last time in an otherwise readable record counts the session anew.
    hw.Restart();
    // The clock is set one minute after the first session on the same date, a gap that would not
    // count with a readable last time. A last time of 12:01 therefore shows that the damaged one
    // caused the new count.
    W().Prefs().SetString("Sessions", R"({"firstSessionUtc":"2026-03-01T12:00:00.0000000Z","lastSessionUtc":"garbage"})");
    engine::Clock::SetNowOverride(Utc(2026, 3, 1, 12, 1));
    StartRun();
    EXPECT_EQ(SessionStorage::Data().lastSessionUtc, Utc(2026, 3, 1, 12, 1).ToString("o"));
}

TEST_F(StartSaveLoaderTest, WithoutSessionsInTheKeyListNoSessionIsCounted) {
    // With "Sessions" off the list its text is not routed, so SessionStorage stays uninitialised,
    // reports zero days and writes no record.
    hw.AddFile("resources/GameKeys.json", R"({"Keys": ["coins"]})");
    hw.Restart();
    StartRun();
    EXPECT_TRUE(SaveLoad::Inited());
    EXPECT_FALSE(SessionStorage::IsInited());
    EXPECT_EQ(SessionStorage::GetDaysSinceFirstSession(), 0);
    EXPECT_FALSE(W().Prefs().HasKey("Sessions"));
}

}  // namespace
}  // namespace game
