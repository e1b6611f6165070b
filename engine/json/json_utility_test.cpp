/*
 * Checks that records described through a `TypeBuilder` survive the trip to JSON text and back,
 * and that unusable input is refused with a useful log line. Each sample record hands its member
 * pointers to `Describe`, and the key strings given there are what appears in the text. The tests
 * write with `ToJson` or `ToValue`, then read into a fresh record or over an existing one; the
 * second way shows what a load leaves alone. A `LogCapture` has to exist before the call whose
 * errors it is to count.
 */
#include "engine/json/json_utility.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.hpp"

namespace engine {
namespace {

// Written as its number, so the order is part of the expected texts: Mint must stay 2 and Used 1.
enum class Grade { Scrap, Used, Mint };

struct Wheel {
    float wear = 0;
    // A default other than zero shows whether an element really starts from the record's own
    // defaults.
    int bolts = 5;
    bool operator==(const Wheel&) const = default;
    static void Describe(TypeBuilder<Wheel>& t) {
        t.Field("wear", &Wheel::wear);
        t.Field("bolts", &Wheel::bolts);
    }
};

// Holds one member for each kind of field the round trip covers. Equality compares every member,
// so a new one needs both a `Field` line and a value other than its default in `FullVehicle`; with
// the default value a lost field would go unnoticed.
struct Vehicle {
    int id = 0;
    std::string name;
    Grade grade = Grade::Used;
    bool sold = false;
    std::int8_t dents = 0;
    std::uint32_t price = 0;
    std::int64_t owner = 0;
    std::uint64_t serial = 0;
    float fuel = 0;
    double mileage = 0;
    glm::vec2 decal{0};
    glm::vec3 position{0};
    glm::vec4 paint{1};
    // glm's usual constructor order puts w first, so this is the identity rotation.
    glm::quat rotation{1, 0, 0, 0};
    glm::ivec2 cell{0};
    Wheel spare;
    std::vector<Wheel> wheels;
    std::vector<int> partIds;
    std::vector<std::string> notes;
    std::array<int, 3> code{};
    std::optional<int> garageSlot;
    std::optional<Wheel> trailerWheel;
    bool operator==(const Vehicle&) const = default;

    static void Describe(TypeBuilder<Vehicle>& t) {
        // The key is free text and need not match the member's name; the angle brackets must come
        // through unchanged.
        t.Field("<Id>k__BackingField", &Vehicle::id);
        t.Field("name", &Vehicle::name);
        t.Field("grade", &Vehicle::grade);
        t.Field("sold", &Vehicle::sold);
        t.Field("dents", &Vehicle::dents);
        t.Field("price", &Vehicle::price);
        t.Field("owner", &Vehicle::owner);
        t.Field("serial", &Vehicle::serial);
        t.Field("fuel", &Vehicle::fuel);
        t.Field("mileage", &Vehicle::mileage);
        t.Field("decal", &Vehicle::decal);
        t.Field("position", &Vehicle::position);
        t.Field("paint", &Vehicle::paint);
        t.Field("rotation", &Vehicle::rotation);
        t.Field("cell", &Vehicle::cell);
        t.Field("spare", &Vehicle::spare);
        t.Field("wheels", &Vehicle::wheels);
        t.Field("partIds", &Vehicle::partIds);
        t.Field("notes", &Vehicle::notes);
        t.Field("code", &Vehicle::code);
        t.Field("garageSlot", &Vehicle::garageSlot);
        t.Field("trailerWheel", &Vehicle::trailerWheel);
    }
};

// Sets every member to something other than its default, so a field that is skipped on either side
// makes the comparison fail.
Vehicle FullVehicle() {
    Vehicle v;
    v.id = 42;
    // A quote and a newline need escaping, and the two bytes between them are one UTF-8 character
    // that must stay whole.
    v.name = "Kombi \"Bus\" \xC3\xBC\n";
    v.grade = Grade::Mint;
    v.sold = true;
    v.dents = -3;
    // Above 2147483647, so passing through a signed 32-bit integer would spoil it.
    v.price = 4000000000u;
    v.owner = -9000000000LL;
    // The largest 64-bit value: it fits neither a signed 64-bit integer nor, exactly, a double.
    v.serial = 18446744073709551615ull;
    v.fuel = 0.1f;
    v.mileage = 123456.789;
    v.decal = {0.5f, -1.0f / 3.0f};
    // The smallest positive subnormal and the largest finite float, the two ends where a careless
    // conversion gives zero or infinity.
    v.position = {1e-45f, 3.4028235e38f, -7.25f};
    v.paint = {0.2f, 0.4f, 0.6f, 1.0f};
    v.rotation = glm::quat(0.7071068f, 0.0f, 0.7071068f, 0.0f);
    v.cell = {-4, 9};
    v.spare = {0.75f, 4};
    // The last wheel is a default one, wear 0 and 5 bolts, and must still be written to keep the
    // count at three.
    v.wheels = {{0.1f, 5}, {0.2f, 6}, {}};
    v.partIds = {3, 1, 4, 1, 5};
    v.notes = {"", "rust"};
    v.code = {7, 8, 9};
    v.garageSlot = 2;
    v.trailerWheel = Wheel{0.3f, 3};
    return v;
}

TEST(JsonUtilityTest, EveryFieldKindRoundTrips) {
    LogCapture cap;
    const Vehicle original = FullVehicle();
    const std::string text = JsonUtility::ToJson(original);
    std::optional<Vehicle> back = JsonUtility::FromJson<Vehicle>(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, original) << text;
    // Comparing the texts as well catches what `==` cannot see, such as 0.0 against -0.0.
    EXPECT_EQ(JsonUtility::ToJson(*back), text);
    EXPECT_EQ(JsonUtility::ToJson(*back, true), JsonUtility::ToJson(original, true));

    // Empty optionals are null and read back empty, over a filled record too.
    Vehicle empty;
    Vehicle target = original;
    // A member absent from the text keeps its old value, so the empty record has to write its
    // nulls and empty lists explicitly to clear the filled target.
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(JsonUtility::ToJson(empty), target));
    EXPECT_EQ(target, empty);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
}

struct Slot {
    int id = 0;
    std::string name;
    float price = 0;
    std::vector<int> items;
    Grade grade = Grade::Scrap;
    static void Describe(TypeBuilder<Slot>& t) {
        t.Field("<Id>k__BackingField", &Slot::id);
        t.Field("name", &Slot::name);
        t.Field("price", &Slot::price);
        t.Field("items", &Slot::items);
        t.Field("grade", &Slot::grade);
    }
};

// Keys follow the order of the `Field` calls, not the alphabet. The float 0.1f must come out as
// 0.1, although widened to double it is about 0.10000000149.
TEST(JsonUtilityTest, WritesDeclaredFieldsInOrderWithShortNumbers) {
    Slot slot;
    slot.id = 3;
    slot.price = 0.1f;
    slot.items = {1, 2};
    slot.grade = Grade::Mint;
    EXPECT_EQ(JsonUtility::ToJson(slot),
              R"({"<Id>k__BackingField":3,"name":"","price":0.1,"items":[1,2],"grade":2})");
    EXPECT_EQ(JsonUtility::ToJson(slot, true),
              "{\n"
              "    \"<Id>k__BackingField\": 3,\n"
              "    \"name\": \"\",\n"
              "    \"price\": 0.1,\n"
              "    \"items\": [\n"
              "        1,\n"
              "        2\n"
              "    ],\n"
              "    \"grade\": 2\n"
              "}");
}

TEST(JsonUtilityTest, MissingMembersKeepValuesAndUnknownOnesAreIgnored) {
    LogCapture cap;
    Slot slot;
    slot.id = 8;
    slot.name = "kept";
    slot.items = {5};
    // Neither `colour` nor `extra` is a field of Slot; the second shows that a nested value is
    // skipped whole.
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"price":2.5,"colour":"red","extra":{"a":[1]}})", slot));
    EXPECT_EQ(slot.id, 8);
    EXPECT_EQ(slot.name, "kept");
    EXPECT_EQ(slot.price, 2.5f);
    EXPECT_EQ(slot.items, std::vector<int>{5});

    // With no members in the text, the result is simply a default-constructed Slot.
    std::optional<Slot> fresh = JsonUtility::FromJson<Slot>("{}");
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->id, 0);
    EXPECT_EQ(fresh->grade, Grade::Scrap);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
}

// A field of the wrong kind does not fail the load: the call still returns true, `price` keeps its
// 9, and the fields after it are read.
TEST(JsonUtilityTest, AWrongKindIsOneErrorAndTheRestLoads) {
    LogCapture cap;
    Slot slot;
    slot.price = 9;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(
        R"({"<Id>k__BackingField":4,"name":"Lift","price":"cheap","items":[1],"grade":1})", slot, "shop/slot-4"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    // Split into two fragments so that whatever precedes `Slot` in the logged type name stays
    // open.
    EXPECT_TRUE(cap.ContainsError("shop/slot-4: object '"));
    EXPECT_TRUE(cap.ContainsError("Slot': field 'price': expected a number, got string"));
    EXPECT_EQ(slot.id, 4);
    EXPECT_EQ(slot.name, "Lift");
    EXPECT_EQ(slot.price, 9.0f);
    EXPECT_EQ(slot.items, std::vector<int>{1});
    EXPECT_EQ(slot.grade, Grade::Used);
}

TEST(JsonUtilityTest, BadTextLeavesTheRecordUntouched) {
    struct Case {
        const char* text;
        const char* logged;  // a fragment of the error line
    };
    // The first seven texts are not valid JSON, the byte FF being impossible in UTF-8. The last
    // four parse but have a root that is not an object, and their message names the kind found.
    const Case cases[] = {
        {"", "could not be parsed"},
        {"{", "could not be parsed"},
        {R"({"name": })", "near '{\"name\": }'"},
        {R"({"name":"x",})", "could not be parsed"},
        {R"({"name":"x"} trailing)", "could not be parsed"},
        {"{'name':'x'}", "could not be parsed"},
        {"{\"name\":\"\xFF\"}", "could not be parsed"},
        {R"([{"name":"x"}])", "is array, expected an object: '[{\"name\":\"x\"}]'"},
        {"42", "is number, expected an object"},
        {"null", "is null, expected an object"},
        {R"("text")", "is string, expected an object"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count of one below belongs to this text alone.
        LogCapture cap;
        Slot slot;
        slot.id = 6;
        slot.name = "before";
        EXPECT_FALSE(JsonUtility::FromJsonOverwrite(c.text, slot, "save.json")) << c.text;
        EXPECT_EQ(slot.id, 6) << c.text;
        EXPECT_EQ(slot.name, "before") << c.text;
        EXPECT_EQ(cap.Count(LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(cap.ContainsError(c.logged)) << c.text;
        EXPECT_TRUE(cap.ContainsError("from save.json")) << c.text;
        // Comes after the count, so that anything this second read logs does not disturb it.
        EXPECT_FALSE(JsonUtility::FromJson<Slot>(c.text).has_value()) << c.text;
    }
}

TEST(JsonUtilityTest, ParseErrorsQuoteOnlyTheTextAroundTheFault) {
    LogCapture cap;
    // The fault lies behind 3000 filler characters: a message quoting the start of the text would
    // miss it, and one quoting everything would break the 400 limit below.
    std::string text = "{\"notes\":\"" + std::string(3000, 'a') + "\", \"bad\": tru }";
    Slot slot;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(text, slot));
    ASSERT_EQ(cap.Entries().size(), 1u);
    const std::string& line = cap.Entries()[0].text;
    EXPECT_NE(line.find("\"bad\": tru"), std::string::npos) << line;
    EXPECT_LT(line.size(), 400u) << line;
}

TEST(JsonUtilityTest, InvalidUtf8IsReplacedWhenWriting) {
    LogCapture cap;
    Slot slot;
    slot.name = "ab\xFF";
    const std::string text = JsonUtility::ToJson(slot);
    // The stray byte becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD. Left as
    // it was, the text could not be read back, since the parser refuses such bytes.
    EXPECT_NE(text.find("\"ab\xEF\xBF\xBD\""), std::string::npos) << text;
    EXPECT_TRUE(JsonUtility::FromJson<Slot>(text).has_value());
}

TEST(JsonUtilityTest, ValuesAndTextAgree) {
    Slot slot;
    slot.name = "value";
    Json value = JsonUtility::ToValue(slot);
    EXPECT_EQ(JsonUtility::Dump(value), JsonUtility::ToJson(slot));
    // 1.25 is exact in binary, so narrowing the double to the float field loses nothing and the
    // plain comparison below holds.
    value["price"] = 1.25;
    Slot back;
    ASSERT_TRUE(JsonUtility::FromValueOverwrite(value, back));
    EXPECT_EQ(back.name, "value");
    EXPECT_EQ(back.price, 1.25f);

    LogCapture cap;
    EXPECT_FALSE(JsonUtility::FromValueOverwrite(Json::array(), back, "cache"));
    EXPECT_TRUE(cap.ContainsError("JSON value from cache is array, expected an object"));
    EXPECT_FALSE(JsonUtility::Parse("{oops}").has_value());
    // `Parse` accepts any root, arrays included; only reading into a record demands an object.
    EXPECT_EQ(JsonUtility::Parse("[1]")->size(), 1u);
}

struct Reading {
    float value = 0;
    static void Describe(TypeBuilder<Reading>& t) { t.Field("value", &Reading::value); }
};

TEST(JsonUtilityTest, FloatsAreWrittenWithTheShortestTextThatReadsBack) {
    // The JSON library alone writes 34.55884f as 34.558839999999996.
    const float values[] = {34.55884f, 0.1f, 100.f, -0.f, 3.4028235e38f, 1e-45f};
    // Paired by index with the values above, so both lists must grow together.
    const char* texts[] = {"34.55884", "0.1", "100.0", "-0.0", "3.4028235e+38", "1e-45"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::string text = JsonUtility::ToJson(Reading{values[i]});
        EXPECT_EQ(text, std::string(R"({"value":)") + texts[i] + "}");
        const auto back = JsonUtility::FromJson<Reading>(text);
        ASSERT_TRUE(back.has_value());
        // Compares bits because -0.0f equals 0.0f under `==`, which would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->value), std::bit_cast<std::uint32_t>(values[i])) << text;
    }
    // Numbers inside texts and integers stay as they are.
    EXPECT_EQ(JsonUtility::Dump(Json::parse(R"({"a":"34.558839999999996","b":12,"c":[1.5e300]})")),
              R"({"a":"34.558839999999996","b":12,"c":[1.5e+300]})");
}

// Contains itself through a vector, which may be declared with a still incomplete element type, so
// the text can nest as deep as a test wants.
struct Chain {
    std::vector<Chain> next;
    static void Describe(TypeBuilder<Chain>& t) { t.Field("next", &Chain::next); }
};

TEST(JsonUtilityTest, NestingPastASaneDepthIsRefusedNotAStackOverflow) {
    std::string deep;
    // Each round opens an object and an array, giving 200000 open levels. Reading them by plain
    // recursion could exhaust the stack, so the reader has to give up with an error first.
    for (int i = 0; i < 100000; ++i) deep += R"({"next":[)";
    for (int i = 0; i < 100000; ++i) deep += "]}";
    LogCapture cap;
    EXPECT_EQ(JsonUtility::FromJson<Chain>(deep, "chain.json"), std::nullopt);
    EXPECT_TRUE(cap.ContainsError("chain.json"));
    EXPECT_TRUE(cap.ContainsError("nested deeper"));
    // Within the limit the record reads.
    std::string shallow;
    // Fifty records make 100 nested containers, which any depth limit must still let through.
    for (int i = 0; i < 50; ++i) shallow += R"({"next":[)";
    for (int i = 0; i < 50; ++i) shallow += "]}";
    EXPECT_TRUE(JsonUtility::FromJson<Chain>(shallow).has_value());
}

}  // namespace
}  // namespace engine
