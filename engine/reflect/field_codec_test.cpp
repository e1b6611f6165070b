/*
 * Runs JSON text through the field codecs and checks what comes out: the value, the success flag,
 * the number of errors and, in some tests, the logged line. Reads mostly go through ReadFrom,
 * which starts from a known value so that a rejected input can be seen to leave it alone; writes
 * mostly go through WriteText, which compares printed JSON. Tables of cases drive the scalar
 * tests, and SurvivesText joins both directions for floating-point numbers. Contexts are created
 * inside the helper or test that uses them, so error counts and field paths do not carry over
 * between tests.
 */
#include "engine/reflect/field_codec.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/base/log.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
namespace {

// Keeps the flag and the error count apart because they answer different questions: a list with
// one bad element reads as ok with one error, while a wrong JSON kind gives not ok with one error.
template <typename F>
struct Outcome {
    bool ok;
    // Filled in after a failed read too, so a test can check that the start value survived.
    F value;
    int errors;
};

// Reads `text` into a value that starts as `start`, as a field would be.
template <typename F>
Outcome<F> ReadFrom(std::string_view text, F start) {
    // These two names form the prefix of logged errors, "codec.json: object 'Thing': ...", which
    // later tests look for; changing them breaks those expectations.
    ReadContext ctx("codec.json", "Thing");
    F value = start;
    bool ok = FieldCodec<F>::Read(value, Json::parse(text), ctx);
    return {ok, value, ctx.ErrorCount()};
}

template <typename F>
std::string WriteText(const F& value) {
    WriteContext ctx;
    return FieldCodec<F>::Write(value, ctx).dump();
}

enum class IntKind { I8, U8, I16, U16, I32, U32, I64, U64, Char };

// The read value as text, or "kept" when the start value (7) survived a failed read.
template <typename I>
std::string ReadInt(std::string_view text, int& errors) {
    auto r = ReadFrom<I>(text, I{7});
    errors = r.errors;
    // The second text matches no expected entry in the table, so a codec that returns false but
    // still writes to its output fails the comparison instead of passing as a plain rejection.
    if (!r.ok) return r.value == I{7} ? "kept" : "changed on failure";
    // Widening to 64 bits makes fmt print a char as its number: 65 gives "65", not "A".
    return fmt::format("{}", static_cast<std::conditional_t<std::is_signed_v<I>, std::int64_t, std::uint64_t>>(r.value));
}

std::string ReadIntAs(IntKind kind, std::string_view text, int& errors) {
    switch (kind) {
        case IntKind::I8: return ReadInt<std::int8_t>(text, errors);
        case IntKind::U8: return ReadInt<std::uint8_t>(text, errors);
        case IntKind::I16: return ReadInt<std::int16_t>(text, errors);
        case IntKind::U16: return ReadInt<std::uint16_t>(text, errors);
        case IntKind::I32: return ReadInt<std::int32_t>(text, errors);
        case IntKind::U32: return ReadInt<std::uint32_t>(text, errors);
        case IntKind::I64: return ReadInt<std::int64_t>(text, errors);
        case IntKind::U64: return ReadInt<std::uint64_t>(text, errors);
        case IntKind::Char: return ReadInt<char>(text, errors);
    }
    // Reached only for a value that is none of the enumerators; it matches no expected text, so
    // such a case fails.
    return "?";
}

TEST(FieldCodecTest, IntegersAcceptIntegralNumbersInRangeOnly) {
    struct Case {
        IntKind kind;
        const char* json;
        const char* expected;  // "kept": rejected with one error
    };
    // The limits come in pairs, the last accepted value and the first rejected one. Numbers
    // written as floats obey the same range: 65535.0 fits a U16 but 2147483648.0 does not fit an
    // I32. For I64, -9223372036854775808.0 is exactly the minimum and is accepted, while the
    // positive 9223372036854775808.0 is one past the maximum. Negative input to an unsigned type
    // is rejected, not wrapped.
    const Case cases[] = {
        {IntKind::I32, "5", "5"},
        {IntKind::I32, "-7", "-7"},
        {IntKind::I32, "3.0", "3"},
        {IntKind::I32, "1e3", "1000"},
        {IntKind::I32, "-0.0", "0"},
        {IntKind::I32, "3.5", "kept"},
        {IntKind::I32, "\"5\"", "kept"},
        {IntKind::I32, "true", "kept"},
        {IntKind::I32, "null", "kept"},
        {IntKind::I32, "[5]", "kept"},
        {IntKind::I32, "2147483647", "2147483647"},
        {IntKind::I32, "-2147483648", "-2147483648"},
        {IntKind::I32, "2147483648", "kept"},
        {IntKind::I32, "-2147483649", "kept"},
        {IntKind::I32, "2147483648.0", "kept"},
        {IntKind::I8, "-128", "-128"},
        {IntKind::I8, "128", "kept"},
        {IntKind::U8, "255", "255"},
        {IntKind::U8, "256", "kept"},
        {IntKind::U8, "-1", "kept"},
        {IntKind::I16, "-32769", "kept"},
        {IntKind::U16, "65535.0", "65535"},
        {IntKind::U32, "4294967295", "4294967295"},
        {IntKind::U32, "-1", "kept"},
        {IntKind::U32, "-1.0", "kept"},
        {IntKind::I64, "-9223372036854775808", "-9223372036854775808"},
        {IntKind::I64, "9223372036854775807", "9223372036854775807"},
        {IntKind::I64, "9223372036854775808", "kept"},
        {IntKind::I64, "9223372036854775808.0", "kept"},
        {IntKind::I64, "-9223372036854775808.0", "-9223372036854775808"},
        {IntKind::U64, "18446744073709551615", "18446744073709551615"},
        {IntKind::U64, "18446744073709551616.0", "kept"},
        {IntKind::U64, "-5", "kept"},
        {IntKind::Char, "65", "65"},
        {IntKind::Char, "\"A\"", "kept"},
    };
    for (const Case& c : cases) {
        int errors = 0;
        std::string got = ReadIntAs(c.kind, c.json, errors);
        EXPECT_EQ(got, c.expected) << c.json << " as kind " << static_cast<int>(c.kind);
        // A rejection must log exactly one error and a success none, so a codec that fails
        // silently or reports twice is caught here.
        EXPECT_EQ(errors, got == "kept" ? 1 : 0) << c.json;
    }
}

// The 64-bit extremes would lose digits if they passed through a double, and the 8-bit values must
// come out as numbers, not characters.
TEST(FieldCodecTest, IntegersWriteExactly) {
    EXPECT_EQ(WriteText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(WriteText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(WriteText(std::int8_t{-5}), "-5");
    EXPECT_EQ(WriteText(std::uint8_t{200}), "200");
    EXPECT_EQ(WriteText(true), "true");
}

TEST(FieldCodecTest, ScalarsRejectOtherKindsAndKeepTheirValue) {
    EXPECT_EQ(ReadFrom<bool>("false", true).value, false);
    for (const char* json : {"1", "\"true\"", "null"}) {
        // Converting 1 to true would leave the same value as the start, so the flag and the error
        // count are what expose an unwanted conversion.
        auto r = ReadFrom<bool>(json, true);
        EXPECT_FALSE(r.ok) << json;
        EXPECT_TRUE(r.value) << json;
        EXPECT_EQ(r.errors, 1) << json;
    }
    EXPECT_EQ(ReadFrom<std::string>("\"\"", "old").value, "");
    EXPECT_EQ(ReadFrom<std::string>("\"Gr\\u00fc\\u00dfe\"", "").value, "Grüße");
    for (const char* json : {"5", "null", "{}", "[\"a\"]"}) {
        auto r = ReadFrom<std::string>(json, "old");
        EXPECT_FALSE(r.ok) << json;
        EXPECT_EQ(r.value, "old") << json;
        EXPECT_EQ(r.errors, 1) << json;
    }
}

TEST(FieldCodecTest, FloatsAcceptAnyNumberWithinRange) {
    struct Case {
        const char* json;
        bool ok;
        float expected;
    };
    // The limit is 0x1.ffffffp127, about 3.40282357e38, halfway between the largest float and the
    // next power of two. So 3.40282356e38 still rounds down to the largest float, while
    // 3.4028236e38 would round to infinity and is rejected. Rejected rows expect 9, the start
    // value.
    const Case cases[] = {
        {"1", true, 1.0f},
        {"-3", true, -3.0f},
        {"0.1", true, 0.1f},
        {"18446744073709551615", true, 18446744073709551615.0f},
        {"3.4028235e38", true, std::numeric_limits<float>::max()},
        {"3.40282356e38", true, std::numeric_limits<float>::max()},
        {"3.4028236e38", false, 9.0f},
        {"-1e39", false, 9.0f},
        {"\"1.5\"", false, 9.0f},
        {"null", false, 9.0f},
    };
    for (const Case& c : cases) {
        auto r = ReadFrom<float>(c.json, 9.0f);
        EXPECT_EQ(r.ok, c.ok) << c.json;
        EXPECT_EQ(r.value, c.expected) << c.json;
        EXPECT_EQ(r.errors, c.ok ? 0 : 1) << c.json;
    }
    // Its text parses to a double exactly between two floats; the float meant is the one written.
    const float halfway = ReadFrom<float>("7.038531e-26", 0.0f).value;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(halfway), std::bit_cast<std::uint32_t>(7.038531e-26f));
    EXPECT_EQ(ReadFrom<double>("1e300", 0.0).value, 1e300);
    EXPECT_EQ(ReadFrom<double>("7", 0.0).value, 7.0);
}

TEST(FieldCodecTest, FloatsWriteShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    // A float widened directly to double would print digits it never had: 1/3 would become
    // 0.3333333432674408 where "0.33333334" is enough to read the same float back. Whole numbers
    // keep their ".0" and negative zero keeps its sign.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-2.5f, "-2.5"},
        {100.0f, "100.0"},
        {1.0f / 3.0f, "0.33333334"},
        {0.3f, "0.3"},
        {1e-45f, "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {16777216.0f, "16777216.0"},
        {-0.0f, "-0.0"},
        {7.038531e-26f, "7.038531e-26"},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteText(c.value), c.text) << c.value;
    EXPECT_EQ(WriteText(0.1), "0.1");
    EXPECT_EQ(WriteText(1.0 / 3.0), "0.3333333333333333");
}

// Write, print, parse and read back: the bits must survive.
template <typename R>
bool SurvivesText(R value) {
    WriteContext wctx;
    std::string text = FieldCodec<R>::Write(value, wctx).dump();
    ReadContext rctx;
    R back = 0;
    if (!FieldCodec<R>::Read(back, Json::parse(text), rctx)) return false;
    if constexpr (std::is_same_v<R, float>) {
        // Bits are compared because == treats -0.0 and 0.0 as equal and would hide a lost sign.
        return std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(value);
    } else {
        return std::bit_cast<std::uint64_t>(back) == std::bit_cast<std::uint64_t>(value);
    }
}

TEST(FieldCodecTest, FloatsRoundTripBitExact) {
    // Covers the places where shortest text is most delicate: subnormals, both sides of the
    // smallest normal number, the largest magnitudes, and the neighbours of 1, where the spacing
    // between floats changes.
    const float tricky[] = {
        1e-45f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::nextafter(std::numeric_limits<float>::min(), 0.0f),
        3.4028235e38f,
        std::numeric_limits<float>::lowest(),
        0.1f,
        1.0f / 3.0f,
        2.0f / 3.0f,
        std::numeric_limits<float>::epsilon(),
        std::nextafter(1.0f, 2.0f),
        std::nextafter(1.0f, 0.0f),
        16777217.0f,
        123456.789f,
        -0.0f,
        0.0f,
        8.589973e9f,
        7.038531e-26f,
    };
    for (float f : tricky) EXPECT_TRUE(SurvivesText(f)) << f;

    // A spread over every exponent, with random mantissas and signs.
    std::mt19937 rng(12345);
    int failures = 0;
    for (int i = 0; i < 200000; ++i) {
        auto bits = static_cast<std::uint32_t>(rng());
        float f = std::bit_cast<float>(bits);
        // Infinities and NaN are written as finite replacements, so they cannot round-trip and
        // have to be skipped.
        if (!std::isfinite(f)) continue;
        // The order of the operands matters: the counter rises on each failure, but only the first
        // five are printed, so a broken codec does not flood the output with up to 200000
        // messages.
        if (!SurvivesText(f) && ++failures <= 5) ADD_FAILURE() << "bits " << bits;
    }
    EXPECT_EQ(failures, 0);

    const double doubles[] = {0.1, 1.0 / 3.0, std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(), 5e-324, -1.7976931348623157e308};
    for (double d : doubles) EXPECT_TRUE(SurvivesText(d)) << d;
}

TEST(FieldCodecTest, NonFiniteNumbersWriteSafeValuesWithAWarning) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), "0.0"},
        {std::numeric_limits<float>::infinity(), "3.4028235e+38"},
        {-std::numeric_limits<float>::infinity(), "-3.4028235e+38"},
    };
    for (const Case& c : cases) {
        // Created inside the loop and before the write, so the count of one warning belongs to
        // this case alone.
        LogCapture cap;
        WriteContext ctx("car.json", "Car");
        // The scope must stay alive during the write, since the warning takes its field name from
        // the context's current path.
        auto scope = ctx.EnterMember("speed");
        EXPECT_EQ(FieldCodec<float>::Write(c.value, ctx).dump(), c.text);
        EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(cap.ContainsWarning("field 'speed'"));
    }
    WriteContext ctx;
    EXPECT_EQ(FieldCodec<double>::Write(-std::numeric_limits<double>::infinity(), ctx).dump(),
              "-1.7976931348623157e+308");
}

enum class Kind { A, B, C };
enum class Small : std::uint8_t { Zero, One };

TEST(FieldCodecTest, EnumsAreTheirUnderlyingNumber) {
    EXPECT_EQ(WriteText(Kind::C), "2");
    EXPECT_EQ(ReadFrom<Kind>("1", Kind::A).value, Kind::B);
    EXPECT_EQ(ReadFrom<Kind>("\"C\"", Kind::A).value, Kind::A);
    // 300 does not fit the std::uint8_t underneath, so the integer codec rejects it before the
    // enumerator check runs. A cast without that check would give 44.
    auto tooBig = ReadFrom<Small>("300", Small::One);
    EXPECT_FALSE(tooBig.ok);
    EXPECT_EQ(tooBig.value, Small::One);
}

// Has gaps and a negative enumerator but no operator|, so a number must match one enumerator
// exactly.
enum class Car : std::int32_t { None = 0, Sedan = 1, Van = 9, Old = -3 };
// Wreck is 1048576, above the default probe limit of 255, so the codec finds it only through its
// separate search for single high bits.
enum class Marks : std::uint32_t { None = 0, Dent = 1, Rust = 2, Scratch = 16, Wreck = 1u << 20 };
// This operator is what makes Marks a flag set for the codec, which tests whether a | b yields the
// enum type. Without it 19 would be rejected, as no single enumerator has that value.
Marks operator|(Marks a, Marks b) { return Marks(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)); }

TEST(FieldCodecTest, ANumberThatIsNoneOfTheEnumsValuesKeepsTheFieldWithAnError) {
    struct Case {
        const char* text;
        bool ok;
    };
    // 5, 10 and -1 lie inside the probed range but have no enumerator; 100000 lies outside it and
    // must be refused without indexing the table.
    const Case cars[] = {{"1", true}, {"9", true}, {"-3", true}, {"0", true},
                         {"5", false}, {"10", false}, {"-1", false}, {"100000", false}};
    for (const Case& c : cars) {
        LogCapture cap;
        auto r = ReadFrom<Car>(c.text, Car::Sedan);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.errors, c.ok ? 0 : 1) << c.text;
        if (!c.ok) {
            EXPECT_EQ(r.value, Car::Sedan) << c.text;
            EXPECT_TRUE(cap.ContainsError("codec.json")) << c.text;
        }
    }
    // A flag set takes any union of its flags, and nothing else.
    const Case marks[] = {{"19", true}, {"1048577", true}, {"0", true}, {"4", false}, {"2097152", false}};
    // The accepted bits are 1, 2, 16 and 1048576. 19 is 16 + 2 + 1 and 1048577 is 1048576 + 1, so
    // both pass; 4 and 2097152 are bits that no flag has.
    for (const Case& c : marks) EXPECT_EQ(ReadFrom<Marks>(c.text, Marks::None).ok, c.ok) << c.text;
}

TEST(FieldCodecTest, GlmValuesAreObjectsOfAxes) {
    EXPECT_EQ(WriteText(glm::vec2(1.5f, -2.0f)), R"({"x":1.5,"y":-2.0})");
    EXPECT_EQ(WriteText(glm::vec3(0.1f, 0.2f, 0.3f)), R"({"x":0.1,"y":0.2,"z":0.3})");
    EXPECT_EQ(WriteText(glm::vec4(1, 2, 3, 4)), R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})");
    // The constructor takes w first, while the JSON puts it last, so this catches a codec that
    // mixes up the two orders.
    EXPECT_EQ(WriteText(glm::quat(1, 0, 0, 0)), R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
    EXPECT_EQ(WriteText(glm::ivec2(3, -4)), R"({"x":3,"y":-4})");

    // Missing axes keep their values.
    auto partial = ReadFrom<glm::vec3>(R"({"x":1,"z":3})", glm::vec3(9));
    EXPECT_EQ(partial.value, glm::vec3(1, 9, 3));
    // The keys are deliberately out of order: axes are looked up by name, not by position.
    auto quat = ReadFrom<glm::quat>(R"({"w":0.5,"x":0.25,"y":-1,"z":2})", glm::quat(1, 0, 0, 0));
    EXPECT_EQ(quat.value.w, 0.5f);
    EXPECT_EQ(quat.value.x, 0.25f);
    EXPECT_EQ(quat.value.y, -1.0f);
    EXPECT_EQ(quat.value.z, 2.0f);

    auto array = ReadFrom<glm::vec3>("[1,2,3]", glm::vec3(9));
    EXPECT_FALSE(array.ok);
    EXPECT_EQ(array.value, glm::vec3(9));

    LogCapture cap;
    // The bad x is a problem inside a part, so it keeps 7 and counts one error while y is still
    // read and the whole vector reports success.
    auto badAxis = ReadFrom<glm::ivec2>(R"({"x":1.5,"y":2})", glm::ivec2(7));
    EXPECT_TRUE(badAxis.ok);
    EXPECT_EQ(badAxis.value, glm::ivec2(7, 2));
    EXPECT_EQ(badAxis.errors, 1);
    EXPECT_TRUE(cap.ContainsError("field 'x'"));
}

TEST(FieldCodecTest, ListsAreReplacedAndBadElementsStayDefault) {
    LogCapture cap;
    // The start list is longer and full of nines, which shows that nothing of it survives: the
    // result has three elements, and the unreadable one is a fresh 0, not an old 9.
    auto mixed = ReadFrom<std::vector<int>>(R"([1,"two",3])", {9, 9, 9, 9});
    EXPECT_TRUE(mixed.ok);
    EXPECT_EQ(mixed.value, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(mixed.errors, 1);
    EXPECT_TRUE(cap.ContainsError("codec.json: object 'Thing': field '[1]': expected an integer, got string"));

    EXPECT_TRUE(ReadFrom<std::vector<int>>("[]", {1, 2}).value.empty());
    auto notList = ReadFrom<std::vector<int>>(R"({"0":1})", {4, 5});
    EXPECT_FALSE(notList.ok);
    EXPECT_EQ(notList.value, (std::vector<int>{4, 5}));

    // std::vector<bool> has no real bool elements to refer to, so the codec reads each one through
    // a local variable; this exercises that separate branch.
    EXPECT_EQ(ReadFrom<std::vector<bool>>("[true,false,true]", {}).value, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(WriteText(std::vector<bool>{true, false}), "[true,false]");
    EXPECT_EQ(WriteText(std::vector<std::string>{"a", ""}), R"(["a",""])");
    EXPECT_EQ(ReadFrom<std::vector<std::vector<int>>>("[[1],[],[2,3]]", {}).value,
              (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
}

TEST(FieldCodecTest, FixedArraysReadInPlaceAndReportTheLength) {
    using Code = std::array<int, 3>;
    auto exact = ReadFrom<Code>("[1,2,3]", Code{7, 8, 9});
    EXPECT_EQ(exact.value, (Code{1, 2, 3}));
    EXPECT_EQ(exact.errors, 0);

    // Unlike a list, a fixed array is read in place, so the element without input keeps its 9. The
    // wrong length costs one error.
    auto shortList = ReadFrom<Code>("[1,2]", Code{7, 8, 9});
    EXPECT_EQ(shortList.value, (Code{1, 2, 9}));
    EXPECT_EQ(shortList.errors, 1);

    // The surplus fourth element is dropped, again with one error.
    auto longList = ReadFrom<Code>("[1,2,3,4]", Code{7, 8, 9});
    EXPECT_EQ(longList.value, (Code{1, 2, 3}));
    EXPECT_EQ(longList.errors, 1);

    EXPECT_EQ(WriteText(Code{4, 5, 6}), "[4,5,6]");
}

TEST(FieldCodecTest, OptionalsTreatNullAsEmpty) {
    using Opt = std::optional<int>;
    struct Case {
        const char* json;
        Opt start;
        bool ok;
        Opt expected;
    };
    // The last two rows take different paths. An empty optional is given a value to read into and
    // must be emptied again on failure; a filled one is read in place and keeps its 5.
    const Case cases[] = {
        {"null", 5, true, std::nullopt},
        {"null", std::nullopt, true, std::nullopt},
        {"3", std::nullopt, true, 3},
        {"3", 5, true, 3},
        {"\"x\"", std::nullopt, false, std::nullopt},
        {"\"x\"", 5, false, 5},
    };
    for (const Case& c : cases) {
        auto r = ReadFrom<Opt>(c.json, c.start);
        EXPECT_EQ(r.ok, c.ok) << c.json;
        EXPECT_EQ(r.value, c.expected) << c.json;
    }
    EXPECT_EQ(WriteText(Opt{}), "null");
    EXPECT_EQ(WriteText(Opt{4}), "4");
}

TEST(FieldCodecTest, ErrorLinesNameOnlyWhatIsKnown) {
    struct Case {
        const char* file;
        const char* object;
        const char* expected;
    };
    const Case cases[] = {
        {"garage.json", "Lift", "garage.json: object 'Lift': field 'slots[2].price': expected a number, got string"},
        {"", "Lift", "object 'Lift': field 'slots[2].price': expected a number, got string"},
        {"", "", "field 'slots[2].price': expected a number, got string"},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        ReadContext ctx(c.file, c.object);
        // The three scopes nest in declaration order to build the path: "slots", then "slots[2]",
        // then "slots[2].price". They need names, because a temporary would end at once and drop
        // its part.
        auto slots = ctx.EnterMember("slots");
        auto index = ctx.EnterIndex(2);
        auto price = ctx.EnterMember("price");
        float value = 0;
        FieldCodec<float>::Read(value, Json("cheap"), ctx);
        // Stops the test here if the count is wrong, since the next line indexes the first entry.
        ASSERT_EQ(cap.Entries().size(), 1u);
        EXPECT_EQ(cap.Entries()[0].text, c.expected);
    }
    ReadContext ctx;
    {
        auto a = ctx.EnterMember("a");
        auto b = ctx.EnterIndex(0);
        EXPECT_EQ(ctx.FieldPath(), "a[0]");
    }
    // Both scopes have ended by now, so the path must be empty again; a leftover part would show
    // up in the errors of later fields.
    EXPECT_EQ(ctx.FieldPath(), "");
}

}  // namespace
}  // namespace engine
