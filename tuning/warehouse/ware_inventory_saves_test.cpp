/*
 * Checks the taken-off parts list against both the records it returns and the exact text left in
 * the preference store. Most tests seed or read that text directly, so the separators and the key
 * name are pinned as a storage format. Several also capture the log and compare its messages.
 */
#include "tuning/warehouse/ware_inventory_saves.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

using Rec = WareInventorySaves::Rec;
using Parts = std::vector<std::string>;

// The code under test finds its store through the current world, so the fixture keeps a headless
// one alive for the length of each test. GoogleTest builds a new fixture per test, and preferences
// are held in memory.
class WareInventorySavesTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    engine::PrefStore& Prefs() { return hw.GetWorld().Prefs(); }
    // The fallback text lets a failed comparison show that the key is missing rather than empty.
    std::string Stored() { return Prefs().GetString("TUNING_WAREHOUSE", "<absent>"); }
    static DetailData Part(std::string id) {
        DetailData data;
        data.Detail = std::move(id);
        data.baseMesh = "mesh_" + data.Detail;
        return data;
    }
};

// Of the pieces here, ";x" has no car, "Waz" has one field and "||" encloses nothing, so all three
// vanish, while "extra" is dropped from an otherwise good record. The lower-case "mercedes" keeps
// its spelling when loaded, yet the lookup finds it together with "Mercedes".
TEST_F(WareInventorySavesTest, TheTextReadsPairsTrimmedAndSkipsBrokenPieces) {
    Prefs().SetString("TUNING_WAREHOUSE", "Mercedes;Bonnet_1| mercedes ; Door_L |BMW;Hood|;x|Waz||Tahoe;Seat;extra");
    EXPECT_EQ(WareInventorySaves::LoadRecords(),
              (std::vector<Rec>{{"Mercedes", "Bonnet_1"}, {"mercedes", "Door_L"}, {"BMW", "Hood"}, {"Tahoe", "Seat"}}));
    EXPECT_EQ(WareInventorySaves::GetDetailsForCar("  MERCEDES "), (Parts{"Bonnet_1", "Door_L"}));
    EXPECT_TRUE(WareInventorySaves::GetDetailsForCar("").empty());
    EXPECT_TRUE(WareInventorySaves::GetDetailsForCar("   ").empty());
}

// BMW;Hood appears twice on purpose: merging equal records or sorting them would break the
// comparison.
TEST_F(WareInventorySavesTest, RecordsSurviveTheTextRoundTripInOrderWithDuplicates) {
    const std::vector<Rec> records = {{"BMW", "Hood"}, {"Tahoe", "Door"}, {"BMW", "Hood"}, {"Waz", "Seat"}};
    WareInventorySaves::SaveRecords(records);
    EXPECT_EQ(Stored(), "BMW;Hood|Tahoe;Door|BMW;Hood|Waz;Seat");
    EXPECT_FALSE(Prefs().HasPendingWrites()) << "flushed at once";
    EXPECT_EQ(WareInventorySaves::LoadRecords(), records);
    WareInventorySaves::SaveRecords({});
    EXPECT_FALSE(Prefs().HasKey("TUNING_WAREHOUSE")) << "an empty list deletes the key";
}

// The stored record is trimmed but the log prints the arguments as given, hence the odd blanks in
// the expected message. The calls with an empty car and a null part must leave the single record
// as it was.
TEST_F(WareInventorySavesTest, AddingAPartAppendsATrimmedRecord) {
    engine::LogCapture log;
    const DetailData hood = Part(" Hood ");
    WareInventorySaves::AddWarehouseDetail(" BMW ", &hood);
    WareInventorySaves::AddWarehouseDetail("", &hood);
    WareInventorySaves::AddWarehouseDetail("BMW", nullptr);
    EXPECT_EQ(Stored(), "BMW;Hood");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[TuningWarehouseSaver] +  BMW ; Hood  + basemesh = mesh_ Hood "));
}

// The four refused calls come first and must leave the text unchanged. Then " Bmw" takes the
// leading BMW record, since the search runs in stored order, and the next "BMW" call takes the
// remaining "bmw" one.
TEST_F(WareInventorySavesTest, RemovingTakesTheFirstMatchCarAnyCasePartExactCase) {
    Prefs().SetString("TUNING_WAREHOUSE", "BMW;Hood|Tahoe;Hood|bmw;Hood");
    EXPECT_FALSE(WareInventorySaves::RemoveWarehouseDetail("BMW", "hood")) << "part ids keep their case";
    EXPECT_FALSE(WareInventorySaves::RemoveWarehouseDetail("", "Hood"));
    EXPECT_FALSE(WareInventorySaves::RemoveWarehouseDetail("BMW", ""));
    EXPECT_FALSE(WareInventorySaves::RemoveWarehouseDetail("Volga", "Hood"));
    EXPECT_EQ(Stored(), "BMW;Hood|Tahoe;Hood|bmw;Hood");
    engine::LogCapture log;
    EXPECT_TRUE(WareInventorySaves::RemoveWarehouseDetail(" Bmw", "Hood "));
    EXPECT_EQ(Stored(), "Tahoe;Hood|bmw;Hood") << "the other identical record stays";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[TuningWarehouseSaver] -  Bmw;Hood  basemesh - "));
    EXPECT_TRUE(WareInventorySaves::RemoveWarehouseDetail("BMW", "Hood"));
    EXPECT_TRUE(WareInventorySaves::RemoveWarehouseDetail("Tahoe", "Hood"));
    EXPECT_FALSE(Prefs().HasKey("TUNING_WAREHOUSE")) << "removing the last record deletes the key";
}

// Both "BMW" and " bmw " count as the same car, which gives the 2 in the log. Clearing the two
// other cars then empties the list, so the key itself must go.
TEST_F(WareInventorySavesTest, ClearingOneCarKeepsEveryOtherCarsTakenOffParts) {
    Prefs().SetString("TUNING_WAREHOUSE", "BMW;Hood|Tahoe;Door| bmw ;Seat|Waz;Hood");
    engine::LogCapture log;
    WareInventorySaves::ClearAll("BMW");
    EXPECT_EQ(Stored(), "Tahoe;Door|Waz;Hood");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[TuningWarehouseSaver] cleared 2x records for carId='BMW'"));
    WareInventorySaves::ClearAll("");
    EXPECT_EQ(Stored(), "Tahoe;Door|Waz;Hood") << "an empty id clears nothing";
    WareInventorySaves::ClearAll("tahoe");
    WareInventorySaves::ClearAll("WAZ");
    EXPECT_FALSE(Prefs().HasKey("TUNING_WAREHOUSE"));
}

// Uses the overload without a car id, which must also flush the store at once.
TEST_F(WareInventorySavesTest, ClearingEverythingDeletesTheKey) {
    Prefs().SetString("TUNING_WAREHOUSE", "BMW;Hood|Tahoe;Door");
    engine::LogCapture log;
    WareInventorySaves::ClearAll();
    EXPECT_FALSE(Prefs().HasKey("TUNING_WAREHOUSE"));
    EXPECT_FALSE(Prefs().HasPendingWrites());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[TuningWarehouseSaver] cleared"));
}

}  // namespace
}  // namespace game
