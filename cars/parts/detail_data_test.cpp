/*
 * Pins down the text and JSON forms of a part record, the filling of a missing stock look, and the
 * stored form of the part stats. The JSON is compared as exact text, so renaming or reordering a
 * field fails here before it can break stored records.
 */
#include "cars/parts/detail_data.hpp"

#include <gtest/gtest.h>

#include "cars/parts/car_stats.hpp"
#include "engine/json/json_utility.hpp"

namespace game {
namespace {

struct FromStringCase {
    const char* data;
    EBreak before;
    EBreak after;
};

TEST(DetailData, FromStringSetsTheKeyAndTheNamedDamage) {
    const FromStringCase cases[] = {
        {"Repair", EBreak::None, EBreak::Repair},
        {"Replacement", EBreak::Repair, EBreak::Replacement},
        {"None", EBreak::Repair, EBreak::None},
        {"Rep", EBreak::Repair, EBreak::None},          // short
        {"RepairX", EBreak::Repair, EBreak::None},      // extra letters
        {"Repair;1", EBreak::Replacement, EBreak::None},  // extra field
        {"repair", EBreak::Repair, EBreak::None},       // names are exact
        {"Broken", EBreak::Repair, EBreak::None},       // unknown name
        {"", EBreak::Repair, EBreak::Repair},           // blank keeps the damage
        {"  \t", EBreak::Replacement, EBreak::Replacement},
    };
    for (const FromStringCase& c : cases) {
        DetailData data;
        data.Detail = "old";
        // Rows that expect None start from a real damage, so the None must come from the call and
        // not from the default.
        data.BreakType = c.before;
        data.FromString(c.data, "hood");
        EXPECT_EQ(data.Detail, "hood") << c.data;
        EXPECT_EQ(data.BreakType, c.after) << '"' << c.data << '"';
    }
}

TEST(DetailData, ToStringsNamesTheDamageAndReadsBack) {
    for (EBreak value : {EBreak::None, EBreak::Replacement, EBreak::Repair}) {
        DetailData data;
        data.BreakType = value;
        DetailData back;
        // Starting at Repair shows that the text "None" is read as a name and clears the damage,
        // unlike blank text.
        back.BreakType = EBreak::Repair;
        back.FromString(data.ToStrings(), "x");
        EXPECT_EQ(back.BreakType, value) << data.ToStrings();
    }
    DetailData outOfRange;
    // 7 matches no enumerator, and the name falls back to "None".
    outOfRange.BreakType = static_cast<EBreak>(7);
    EXPECT_EQ(outOfRange.ToStrings(), "None");
}

TEST(DetailData, CopyWithBaseFillsOnlyTheMissingStockLook) {
    // The copy lacks only its mesh: it takes "Cube" from the base but keeps door_red over
    // door_blue, and its own damage.
    DetailData copy("door", "", TuningDetailType::None, "", "door_red", EBreak::Repair);
    DetailData base("door", "", TuningDetailType::None, "Cube", "door_blue", EBreak::None);
    DetailData result = DetailData::CopyWithBase(&copy, &base);
    EXPECT_EQ(result.baseMesh, "Cube");
    EXPECT_EQ(result.baseMaterial, "door_red");
    EXPECT_EQ(result.BreakType, EBreak::Repair);
    EXPECT_EQ(DetailData::CopyOf(nullptr), DetailData{});
    EXPECT_EQ(DetailData::CopyWithBase(nullptr, nullptr), DetailData{});
}

TEST(DetailData, JsonKeepsTheStoredMemberNamesInOrder) {
    // Both enums are stored as numbers, Replacement as 1 and Wheel as 2, so renumbering either
    // would change the meaning of saved records.
    DetailData data("wheel_fl", "bmw_disk_1", TuningDetailType::Wheel, "Cylinder", "chrome", EBreak::Replacement);
    // The constructor takes no value for this flag.
    data.missing = true;
    EXPECT_EQ(engine::JsonUtility::ToJson(data),
              R"({"Detail":"wheel_fl","BreakType":1,"missing":true,"baseMesh":"Cylinder","baseMaterial":"chrome",)"
              R"("DetailType":2,"TunningDetailKey":"bmw_disk_1"})");
    auto back = engine::JsonUtility::FromJson<DetailData>(engine::JsonUtility::ToJson(data));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
}

// Weight is the one stat that does not start at 0.
TEST(CarStats, StartsWithWeightThreeAndKeepsAllEightFieldsInOrder) {
    CarStats stats;
    EXPECT_EQ(engine::JsonUtility::ToJson(stats),
              R"({"MaxSpeed":0.0,"Acceleration":0.0,"Handling":0.0,"StyleScore":0.0,"Offroadability":0.0,)"
              R"("Weight":3.0,"Durability":0.0,"BrakePower":0.0})");
}

}  // namespace
}  // namespace game
