/*
 * Checks the stored form of a fitting and the two ways to reach it, by owned car id and through
 * the pointer entry. Cars come from the CarsTest fixture, and the tests read the preference store
 * directly to compare raw JSON, keys and pending writes. Captured logs confirm which branch ran
 * where the result alone would not tell.
 */
#include "tuning/fitting/tuning_car_storage.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "cars/cars_test_fixture.hpp"
#include "engine/base/log.hpp"
#include "engine/json/json_utility.hpp"
#include "frame/persistence/prefs_sync.hpp"

namespace game {
namespace {

class TuningCarStorageTest : public testing::CarsTest {
protected:
    engine::PrefStore& Prefs() { return W().Prefs(); }
};

TEST_F(TuningCarStorageTest, AnOwnedCarsFittingIsStoredAsTheDetailsListAndReadBack) {
    CarSelector* car = SpawnParts("store", {{"hood"}, {"door"}});
    ASSERT_NE(car, nullptr);
    car->FindDetail("door")->GetDetailData().TunningDetailKey = "door_key";
    car->FindDetail("door")->GetDetailData().DetailType = TuningDetailType::Body;
    car->SetDetailActive(car->FindDetail("hood"), false);
    engine::LogCapture log;
    // Saves through the car, not the storage class; the key and the log line below show that it
    // ends in SaveDetails_OwnedCar.
    car->SaveDetails("car-1");
    const std::string json = Prefs().GetString("tuning_car_detailscar-1");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(json.rfind(R"({"details":[{"DetailBreak":{"Detail":"hood")", 0), 0u) << json;
    // The closing brace in the pattern pins the member order: TuningType must come last in the
    // record.
    EXPECT_NE(json.find(R"("IsSet":false,"TuningKey":"","TuningType":0})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("IsSet":true,"TuningKey":"door_key","TuningType":1})"), std::string::npos) << json;
    EXPECT_FALSE(Prefs().HasPendingWrites()) << "saved at once";
    const auto& keys = PrefsSync::KeyList();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "tuning_car_detailscar-1"), keys.end());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SaveDetails_OwnedCar key=tuning_car_detailscar-1, json="));
    const auto records = TuningCarStorage::LoadDetails_OwnedCar("car-1");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0].IsSet);
    EXPECT_EQ(records[1].TuningKey, "door_key");
}

TEST_F(TuningCarStorageTest, PartsWithoutAViewAreLeftOutAndTheRestShift) {
    CarSelector* car = SpawnParts("shift", {{"a"}, {"b"}, {"c"}});
    ASSERT_NE(car, nullptr);
    std::vector<DetailView*> views = car->Details();
    // `views` is a copy of the car's list, so the car itself keeps all three parts.
    views[1] = nullptr;
    const auto records = TuningCarStorage::MakeRecords(views);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].DetailBreak.Detail, "c");
}

TEST_F(TuningCarStorageTest, BadIdsAndBadTextsReadAsNoFitting) {
    engine::LogCapture log;
    TuningCarStorage::SaveDetails_OwnedCar("", {});
    EXPECT_TRUE(log.ContainsError("SaveDetails_OwnedCar: carId is null or empty"));
    EXPECT_TRUE(TuningCarStorage::LoadDetails_OwnedCar("").empty());
    EXPECT_TRUE(log.ContainsError("LoadDetails_OwnedCar: id is null or empty"));
    // In turn: empty text, broken syntax, an array instead of an object, no `details` member, and
    // `details` of the wrong type.
    for (const char* text : {"", "{broken", "[1,2]", R"({"other":1})", R"({"details":5})"}) {
        Prefs().SetString("tuning_car_detailsx", text);
        EXPECT_TRUE(TuningCarStorage::LoadDetails_OwnedCar("x").empty()) << text;
    }
}

TEST_F(TuningCarStorageTest, TheOrderCarsFittingIsReadAndClearedThroughThePointer) {
    engine::LogCapture log;
    EXPECT_FALSE(TuningCarStorage::LoadDetails()) << "no pointer";
    // Looking for a fitting must not create the pointer entry as a side effect.
    EXPECT_FALSE(Prefs().HasKey("tuning_car_details"));
    // This key begins with the pointer's full name, so clearing by prefix instead of by exact key
    // would delete it.
    Prefs().SetString("tuning_car_detailsowned", R"({"details":[]})");
    TuningCarStorage::SetCarSaveKey("tuning_car1 bmw hood");
    EXPECT_FALSE(TuningCarStorage::LoadDetails()) << "the named key does not exist yet";
    CarSelector* car = SpawnParts("order", {{"hood"}});
    ASSERT_NE(car, nullptr);
    // Written under the static key and read back below through the pointer, which works only while
    // both name the same key.
    TuningCarStorage::SaveDetails(car->Details());
    auto records = TuningCarStorage::LoadDetails();
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), 1u);
    EXPECT_TRUE(log.ContainsError("SaveKey: tuning_car1 bmw hood"));
    TuningCarStorage::ClearCarTuningData();
    EXPECT_FALSE(Prefs().HasKey("tuning_car1 bmw hood"));
    EXPECT_FALSE(Prefs().HasKey("tuning_car_details"));
    EXPECT_TRUE(Prefs().HasKey("tuning_car_detailsowned")) << "an owned car's fitting survives";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Ключ-указатель 'tuning_car_details' удален."));
    EXPECT_FALSE(Prefs().HasPendingWrites());
}

TEST_F(TuningCarStorageTest, ASaveBeforeTheRunHasItsKeyStoresNothing) {
    CarSelector* car = SpawnParts("early", {{"hood"}});
    ASSERT_NE(car, nullptr);
    // This test never calls SetCarSaveKey, so it relies on the static key being empty at its
    // start, whichever tests ran before. Comparing the whole key list also catches a write under
    // an unexpected name.
    const auto before = Prefs().Keys();
    engine::LogCapture log;
    TuningCarStorage::SaveDetails(car->Details());
    EXPECT_EQ(Prefs().Keys(), before);
    EXPECT_TRUE(log.ContainsWarning("no tuning run has set its save key"));
}

}  // namespace
}  // namespace game
