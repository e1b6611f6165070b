/*
 * Checks the car and part catalogues on two kinds of data. Small tables built in memory pin the
 * rules for repeated, empty and unknown keys, with LogCapture reading the lines the lookups leave.
 * The content tests load the resources and spawn the car templates, then compare keys, part order
 * and wheel geometry between them. Several lookup tables are built once, on first use, so a
 * capture has to exist before the first lookup to see the warnings of that build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "cars/cars_test_fixture.hpp"
#include "cars/catalogue/car_details_config.hpp"
#include "cars/catalogue/cars_data.hpp"
#include "cars/catalogue/detail_notification_manager.hpp"
#include "cars/catalogue/details_name.hpp"
#include "cars/catalogue/tuning_details_config.hpp"
#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/json/json_utility.hpp"

namespace game {
namespace {

// The fields not passed in keep their defaults, so a test that cares about prices or delivery time
// sets them itself.
TuningDetailData Tuning(std::string key, std::string icon = "", TuningDetailType type = TuningDetailType::Body) {
    TuningDetailData data;
    data.DetailKey = std::move(key);
    data.Icon = std::move(icon);
    data.DetailType = type;
    return data;
}

TuningCarData Car(CarTypeEnum type) {
    TuningCarData car;
    car.CarType = type;
    return car;
}

// The data is made of deliberate collisions: "shared" sits in two lists of one car, "wing" in two
// cars, and BMW has two records. Changing a key or adding a part here shifts the sizes and
// positions that the tests below expect.
class TuningCatalogueTest : public ::testing::Test {
protected:
    TuningCatalogueTest() {
        TuningCarData bmw = Car(CarTypeEnum::BMW);
        bmw.WingsFL.push_back(Tuning("shared"));
        bmw.WingsFL.push_back(Tuning("wing"));
        bmw.Disks.push_back(Tuning("shared", "", TuningDetailType::Wheel));
        bmw.Disks.push_back(Tuning("disk_a1", "pack_a", TuningDetailType::Wheel));
        bmw.Disks.push_back(Tuning("disk_b1", "pack_b", TuningDetailType::Wheel));
        bmw.Disks.push_back(Tuning("disk_a2", "pack_a", TuningDetailType::Wheel));
        bmw.Decors.push_back(Tuning("decor", "", TuningDetailType::Decor));
        bmw.Spoilers.push_back(Tuning("none_kind", "", TuningDetailType::None));
        TuningCarData volga = Car(CarTypeEnum::Volga);
        volga.BonnetsTuningDetails.push_back(Tuning("wing"));
        volga.BonnetsTuningDetails.push_back(Tuning("volga_only"));
        TuningCarData bmwAgain = Car(CarTypeEnum::BMW);
        bmwAgain.Decors.push_back(Tuning("second_bmw"));
        // The config receives copies of the three cars, so tests must take expected addresses from
        // config and not from these locals.
        config.TuningCarsDatas = {bmw, volga, bmwAgain};
    }
    TuningDetailsConfig config;
};

TEST_F(TuningCatalogueTest, GetByKeyScansCarsInOrderAndDisksBeforeWings) {
    struct Case {
        const char* key;
        const TuningDetailData* expected;
    };
    // Expected results are addresses inside config, so the comparison also proves that GetByKey
    // returns the stored record itself and not an equal copy.
    const auto& bmw = config.TuningCarsDatas[0];
    const Case cases[] = {
        {"shared", &bmw.Disks[0]},  // within a car the disk wins over the wing
        {"wing", &bmw.WingsFL[1]},  // the first car wins over a later one
        {"volga_only", &config.TuningCarsDatas[1].BonnetsTuningDetails[1]},
        {"second_bmw", &config.TuningCarsDatas[2].Decors[0]},  // a repeated car is still searched
        {"Wing", nullptr},
        {"", nullptr},
        {"missing", nullptr},
    };
    // The key is printed on failure because all the cases share this one line.
    for (const Case& c : cases) EXPECT_EQ(config.GetByKey(c.key), c.expected) << c.key;
}

TEST_F(TuningCatalogueTest, LookupsByCarNameUseTheFirstRecordOfThatModel) {
    // The first BMW record gives 2 wings, 4 disks, 1 spoiler and 1 decor, which makes 8. The part
    // "second_bmw" would make it 9 if records of the same model were merged.
    EXPECT_EQ(config.GetAllDetailsForCar("BMW").size(), 8u);
    EXPECT_TRUE(config.GetAllDetailsForCar("bmw").empty()) << "names are exact";
    EXPECT_TRUE(config.GetAllDetailsForCar("Tahoe").empty());
    // None is matched like any other kind and does not act as a wildcard: only "none_kind" comes
    // back, not all 8 parts.
    const TuningDetailList none = config.GetDetailsByType("BMW", TuningDetailType::None);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0]->DetailKey, "none_kind");
    const TuningDetailList wheels = config.GetDetailsByType("BMW", TuningDetailType::Wheel);
    // All four disks carry the Wheel kind, including "shared", whose namesake among the wings is
    // of kind Body and stays out.
    EXPECT_EQ(wheels.size(), 4u);
    const TuningDetailList all = config.GetAllDetailsForCar("BMW");
    EXPECT_EQ(all.front()->DetailKey, "shared");
    EXPECT_EQ(all.back()->DetailKey, "decor") << "declaration order: wings, disks, spoilers, decors";
}

TEST_F(TuningCatalogueTest, GetWheelsPackGroupsDisksByIcon) {
    engine::LogCapture log;
    auto pack = config.GetWheelsPack("BMW", "pack_a");
    ASSERT_TRUE(pack);
    // The size has to be asserted before the elements are read, or a short pack would be indexed
    // past its end. The two disks are not neighbours in the list, since "disk_b1" lies between
    // them, so grouping must not stop at the first different icon.
    ASSERT_EQ(pack->size(), 2u);
    EXPECT_EQ((*pack)[0]->DetailKey, "disk_a1");
    EXPECT_EQ((*pack)[1]->DetailKey, "disk_a2");
    auto unnamed = config.GetWheelsPack("BMW", "");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->size(), 1u) << "two absent icons count as the same";
    // An unknown icon and an unknown car both give a null result, and only the error text tells
    // them apart.
    EXPECT_FALSE(config.GetWheelsPack("BMW", "pack_z"));
    EXPECT_TRUE(log.ContainsError("No disks found with icon 'pack_z' for car 'BMW'"));
    EXPECT_FALSE(config.GetWheelsPack("Tahoe", "pack_a"));
    EXPECT_TRUE(log.ContainsError("Car not found: Tahoe"));
}

TEST_F(TuningCatalogueTest, GetAllTuningListsGivesNineListsTheLastACopyOfTheDisks) {
    const auto lists = TuningDetailsConfig::GetAllTuningLists(config.TuningCarsDatas[0]);
    ASSERT_EQ(lists.size(), 9u);
    // Position 3 holds the two wings, position 5 the four disks, and positions 6 and 7 the single
    // spoiler and decor. Position 8 repeats the disks, so the sizes add up to 12 while the car has
    // 8 parts.
    const std::size_t sizes[] = {0, 0, 0, 2, 0, 4, 1, 1, 4};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(lists[i].size(), sizes[i]) << i;
    EXPECT_EQ(lists[8], lists[5]);
    // A car without parts still yields all nine lists, so callers can index them by position
    // without checking the count.
    const auto empty = TuningDetailsConfig::GetAllTuningLists(Car(CarTypeEnum::Uaz));
    ASSERT_EQ(empty.size(), 9u);
    for (const auto& list : empty) EXPECT_TRUE(list.empty());
}

TEST_F(TuningCatalogueTest, CloneCopiesThePartRecordButNotStatsOrDeliveryTime) {
    TuningDetailData source = Tuning("k", "icon");
    // The source gets a value other than the default, so the 0 expected in the copy shows that the
    // field was left behind and not copied.
    source.DeliveryTimeHours = 2.f;
    source.CoinPrice = 300;
    source.DetailData.Detail = "hood";
    auto copy = TuningDetailData::Clone(&source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->DetailData, source.DetailData);
    EXPECT_EQ(copy->CoinPrice, 300);
    EXPECT_FALSE(copy->CarStats);
    EXPECT_EQ(copy->DeliveryTimeHours, 0.f);
    EXPECT_FALSE(TuningDetailData::Clone(nullptr));
}

TEST(CarsData, EntriesSkipEmptyKeysAndKeepTheFirstOfAKey) {
    CarsData data;
    data.carEntries = {{CarTypeEnum::BMW, "bmw", "a", "b", ""},
                       {CarTypeEnum::Volga, "", "c", "d", ""},
                       {CarTypeEnum::Gazel, "bmw", "e", "f", ""}};
    // Of three records one remains: the second has no key, and the third repeats "bmw" after the
    // first has taken it.
    EXPECT_EQ(data.Entries().size(), 1u);
    ASSERT_NE(data.Find("bmw"), nullptr);
    // BMW instead of Gazel shows which of the two "bmw" records was kept. This is the opposite of
    // CarDetailsConfig, where the later entry wins.
    EXPECT_EQ(data.Find("bmw")->CarTypeP, CarTypeEnum::BMW);
    EXPECT_EQ(data.Find(""), nullptr);
}

TEST(CarDetailsConfig, ALaterEntryOfACarKeyReplacesTheEarlierOne) {
    CarDetailsConfig config;
    config.entries = {{"bmw", CarTypeEnum::BMW, {{"hood", "", 10, DetailCategory::Body, TuningDetailType::Body}}},
                      {"", CarTypeEnum::None, {}},
                      {"bmw", CarTypeEnum::BMW, {{"door", "", 20, DetailCategory::Body, TuningDetailType::None}}}};
    // The capture must start before the first lookup, because the warning about the entry without
    // a key is written while the map is built, and that happens once.
    engine::LogCapture log;
    const CarDetail* door = config.GetDetailByCarAndName("bmw", "door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Cost, 20);
    // Entries of one key are not merged: the list with "door" replaces the whole list with "hood",
    // so the earlier part can no longer be found.
    EXPECT_EQ(config.GetDetailByCarAndName("bmw", "hood"), nullptr);
    EXPECT_TRUE(log.ContainsWarning("without a car key"));
    // Earlier lines are dropped so that the emptiness check below covers just the two calls with
    // an empty text.
    log.Clear();
    EXPECT_EQ(config.GetDetailByCarAndName("bmw", ""), nullptr);
    EXPECT_EQ(config.GetDetailByCarAndName("", "door"), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "empty texts answer none without a log line";
    EXPECT_EQ(config.GetDetailByCarAndName("uaz", "door"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "carName Not found = uaz"));
}

class CarContentTest : public testing::CarsTest {};

// The content tables are tied together only by strings and positions, so an edit to one of them
// can silently break another. For each car this walks from its key to both templates, then to the
// part rows and the display names.
TEST_F(CarContentTest, EveryCarModelHasMatchingTemplatesCataloguesAndNames) {
    auto cars = W().GetContent().Load<CarsData>(CarsData::kResourceName);
    auto names = W().GetContent().Load<DetailsName>(DetailsName::kResourceName);
    auto tuning = W().GetContent().Load<TuningDetailsConfig>(TuningDetailsConfig::kResourceName);
    ASSERT_TRUE(cars && names && tuning);
    ASSERT_GE(cars->Entries().size(), 3u);
    std::set<std::string> tuningKeys;
    for (const TuningCarData& car : tuning->TuningCarsDatas) {
        EXPECT_GE(car.Disks.size(), 4u) << CarTypeName(car.CarType);
        for (const auto* list : car.Lists()) {
            for (const TuningDetailData& record : *list) {
                // The second member of the insert result is false for a key already seen. Keys
                // must be unique over all cars, since GetByKey looks through every car and returns
                // a single record.
                EXPECT_TRUE(tuningKeys.insert(record.DetailKey).second) << record.DetailKey;
            }
        }
    }
    for (const auto& [key, entry] : cars->Entries()) {
        CarSelector* shop = Spawn(entry->ShopPrefab);
        CarSelector* owned = Spawn(entry->OwnedPrefab);
        ASSERT_TRUE(shop && owned) << key;
        const auto shopParts = shop->Details();
        const auto ownedParts = owned->Details();
        // Equal counts are asserted first because the loop below reads both lists with the same
        // index.
        ASSERT_EQ(shopParts.size(), ownedParts.size()) << key;
        // Together with the row lookup for each part below, the equal count guards against
        // catalogue rows that have no part on the car.
        EXPECT_EQ(CarDetailsProvider::GetDetailsFor(W(), key).size(), shopParts.size()) << key;
        std::set<EDismantling> kinds;
        for (std::size_t i = 0; i < shopParts.size(); ++i) {
            const std::string& id = shopParts[i]->GetDetailData().Detail;
            // Parts are compared by position, so both templates must list the same parts in the
            // same order, not just the same set.
            EXPECT_EQ(id, ownedParts[i]->GetDetailData().Detail) << key;
            kinds.insert(shopParts[i]->GetDismantling());
            // The row points into the shared catalogue. It stays valid after the temporary pointer
            // returned by Config is gone, because the provider keeps its own reference.
            const CarDetail* row = CarDetailsProvider::Config(W())->GetDetailByCarAndName(key, id);
            EXPECT_NE(row, nullptr) << key << " " << id;
            // This must stop the test, since at() in the next line would throw for an absent
            // identifier.
            ASSERT_TRUE(names->DetailNameDictionary().count(id)) << id;
            const TranslatableString* name = names->DetailNameDictionary().at(id);
            // A missing translation and an empty one are both turned into an empty text, so either
            // fails.
            EXPECT_FALSE(name->GetTranslation("en").value_or("").empty()) << id;
            EXPECT_FALSE(name->GetTranslation("ru").value_or("").empty()) << id;
        }
        EXPECT_EQ(kinds.size(), 2u) << key << ": both bolted and take-off parts";
        for (engine::GameObject* layer : {shop->LayerMain.Get(), shop->LayerMid.Get(), shop->LayerEnd.Get()}) {
            ASSERT_NE(layer, nullptr) << key;
            EXPECT_FALSE(layer->GetComponentsInChildren<DetailView>(true).empty()) << key << " " << layer->Name();
        }
    }
}

// A wheel is a cylinder whose round faces lie across its local y: standing on the
// road, that axis is the axle and runs along the car's x, with the bolted face outward.
TEST_F(CarContentTest, EveryWheelOfEveryCarStandsOnTheRoadWithItsAxleAcrossTheCar) {
    auto cars = W().GetContent().Load<CarsData>(CarsData::kResourceName);
    ASSERT_TRUE(cars);
    for (const auto& [key, entry] : cars->Entries()) {
        for (const std::string& name : {entry->ShopPrefab, entry->OwnedPrefab}) {
            CarSelector* car = Spawn(name);
            ASSERT_NE(car, nullptr) << name;
            const engine::Transform& root = car->GetTransform();
            int wheels = 0;
            for (DetailView* part : car->Details()) {
                const std::string& id = part->GetDetailData().Detail;
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test: "wheel_x" passes and "spare_wheel_x" does not.
                if (id.rfind("wheel_", 0) != 0) continue;
                ++wheels;
                const engine::Transform& t = part->GetTransform();
                // Directions and positions are taken into the car root's space, so the checks
                // don't depend on where or at what angle the car was spawned.
                const glm::vec3 axle = root.InverseTransformDirection(t.Up());
                const glm::vec3 at = root.InverseTransformPoint(t.Position());
                // The absolute value admits both sides of the car, whose axles point opposite
                // ways. For a unit vector, 0.99 allows a tilt of about 8 degrees.
                EXPECT_GT(std::abs(axle.x), 0.99f) << name << " " << id << ": the axle runs along the car's x";
                // The product is positive when both have the same sign. With the wheel at x =
                // -0.8, an axle of x = -1 gives 0.8 and passes, while one turned inward gives -0.8
                // and fails.
                EXPECT_GT(axle.x * at.x, 0.f) << name << " " << id << ": the bolted face looks out of the car";
                ASSERT_EQ(part->GetBolts().size(), 4u) << name << " " << id;
                for (const auto& bolt : part->GetBolts()) {
                    ASSERT_TRUE(bolt) << name << " " << id;
                    // The sign factor below makes outward positive on both sides. With a wheel at
                    // x = -0.9, a nut at x = -1.2 and a y scale of 0.25, the distance is -0.3
                    // times -1, or 0.3, which clears the limit of 0.249.
                    const glm::vec3 nut = root.InverseTransformPoint(bolt->GetTransform().Position());
                    // The tyre is a cylinder two units tall on its axle: the nuts sit on its outer face.
                    EXPECT_GE((nut.x - at.x) * (at.x > 0 ? 1.f : -1.f), t.LossyScale().y - 0.001f)
                        << name << " " << id << ": a nut shows on the hub";
                }
                // The repair camera works on it from beside the car, level, onto its bolted face.
                engine::GameObject* pose = part->GetCameraTo().Get();
                ASSERT_NE(pose, nullptr) << name << " " << id;
                const engine::Transform& cam = pose->GetTransform();
                const glm::vec3 from = root.InverseTransformPoint(cam.Position());
                EXPECT_GT(from.x * at.x, 0.f) << name << " " << id << ": on the wheel's side";
                // The camera has to stand more than half a unit further from the car's middle
                // plane than the wheel's centre does.
                EXPECT_GT(std::abs(from.x), std::abs(at.x) + 0.5f) << name << " " << id << ": outside the car";
                EXPECT_GT(glm::dot(root.InverseTransformDirection(cam.Forward()), glm::normalize(at - from)), 0.99f)
                    << name << " " << id << ": looking at the wheel";
                // A right vector without a vertical part means a level horizon in the car's space.
                EXPECT_LT(std::abs(root.InverseTransformDirection(cam.Right()).y), 0.01f) << name << " " << id << ": not rolled";
            }
            // The count also catches renamed parts: without the "wheel_" prefix they would be
            // skipped above and none of the geometry checks would run on them.
            EXPECT_EQ(wheels, 4) << name;
        }
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class BadgeTest : public testing::CarsTest {
protected:
    BadgeTest() : CarsTest(false) {}
};

TEST_F(BadgeTest, APartInTwoGroupsLightsBothBadges) {
    // The numbers in "ref" name the objects by "id" in the same template, which binds each icon to
    // one child. "door" is the one identifier listed in two groups.
    hw.AddFile("templates/badges.json", R"({"objects": [
        {"id": 1, "name": "Badges", "components": [{"type": "DetailNotificationManager", "fields": {
            "group1IDs": ["hood", "door"], "group2IDs": ["door", "wheel"], "group3IDs": ["engine"],
            "icon1": {"ref": 2}, "icon2": {"ref": 3}, "icon3": {"ref": 4}}}]},
        {"id": 2, "name": "Body", "parent": 1}, {"id": 3, "name": "Chassis", "parent": 1},
        {"id": 4, "name": "Engine", "parent": 1}]})");
    // The badges read sets that Awake fills from the id lists, so Awake must have run on the new
    // object before the first update.
    engine::GameObject* root = W().Instantiate(*W().GetContent().LoadTemplate("badges"));
    auto* badges = root->GetComponent<DetailNotificationManager>();
    const auto lit = [&] {
        return std::vector<bool>{badges->icon1->ActiveSelf(), badges->icon2->ActiveSelf(), badges->icon3->ActiveSelf()};
    };
    const std::vector<std::string> door{"door"};
    badges->UpdateNotifications(door);
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, false}));
    const std::vector<std::string> engineOnly{"engine", "trunk"};
    // "trunk" belongs to no group and lights nothing. The first two badges going dark shows that
    // each update replaces the previous state instead of adding to it.
    badges->UpdateNotifications(engineOnly);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, true}));
    // With no ids left there is nothing to match, so all badges must go out.
    badges->UpdateNotifications({});
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class DetailsNameTest : public testing::CarsTest {};

TEST_F(DetailsNameTest, APartWithoutANameShowsItsIdentifierAndARepeatedNameKeepsTheFirst) {
    DetailsName names;
    names.detailName = {{"hood", TranslatableString({{"en", "Hood"}, {"ru", "Капот"}})},
                        {"hood", TranslatableString({{"en", "Bonnet"}, {"ru", "Капот"}})}};
    // The repeated name is reported while the dictionary is built, so the capture has to precede
    // the first access.
    engine::LogCapture log;
    EXPECT_EQ(names.DetailNameDictionary().size(), 1u);
    EXPECT_TRUE(log.ContainsWarning("part 'hood' is named twice"));
    EXPECT_EQ(names.DetailNameDictionary().at("hood")->GetTranslation("en"), "Hood");
    // An identifier missing from the table comes back unchanged, so a cell still has something to
    // show.
    EXPECT_EQ(names.NameOf("gearbox"), "gearbox");
}

}  // namespace
}  // namespace game
