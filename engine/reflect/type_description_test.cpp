/*
 * Tests descriptions by reading JSON into small structs, writing them back and comparing values,
 * text and logged errors. The structs cover base classes, a second base at another address, nested
 * records, lists, accessors and references. The reference codec works in two steps: reading only
 * records where a reference sits, and ResolveAll fills it in afterwards. LogCapture and the
 * context's error count show that a bad value gives one error with its full path.
 */
#include "engine/reflect/type_description.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/log.hpp"

// A reference codec from outside the library, as the object layer adds them:
// reading records where the reference sits and resolves it once everything is read.
namespace reflect_test {
struct FakeRef {
    int id = -1;
    std::string target;  // filled in when resolved
};

// Holds raw pointers to references between reading and ResolveAll. The objects read must stay
// alive and their vectors must not reallocate until then.
class FakeResolver : public engine::ReadExtension {
public:
    void Defer(reflect_test::FakeRef* ref, int id) { _pending.push_back({ref, id}); }
    void ResolveAll(const std::map<int, std::string>& objects) {
        for (auto& [ref, id] : _pending) {
            ref->id = id;
            // An id that is not in the map makes at() throw, which fails the test.
            ref->target = objects.at(id);
        }
        // Emptied so that a second call does not write through pointers of an earlier load.
        _pending.clear();
    }

private:
    std::vector<std::pair<FakeRef*, int>> _pending;
};

// The writing counterpart of FakeResolver: it gives the id to write for a target's text, so
// written ids can differ from those read.
class FakeIds : public engine::WriteExtension {
public:
    explicit FakeIds(std::map<std::string, int> ids) : ids(std::move(ids)) {}
    std::map<std::string, int> ids;
};
}  // namespace reflect_test

namespace engine {
// The specialisation has to be declared before Wiring's Describe uses FieldCodec for FakeRef, or
// the primary template would be instantiated first.
template <>
struct FieldCodec<reflect_test::FakeRef> {
    static bool Read(reflect_test::FakeRef& out, const Json& in, ReadContext& ctx) {
        // The cast gives null both when there is no extension and when it is of another type, so
        // one check covers both.
        auto* resolver = dynamic_cast<reflect_test::FakeResolver*>(ctx.extension);
        if (!resolver) {
            ctx.Error("references need a resolver");
            return false;
        }
        // A value that is not an object takes the same error path as an object without "ref".
        auto ref = in.is_object() ? in.find("ref") : in.end();
        if (ref == in.end() || !ref->is_number_integer()) {
            ctx.Error("expected {\"ref\": id}");
            return false;
        }
        // True means only that the reference was accepted; id and target keep their defaults until
        // ResolveAll.
        resolver->Defer(&out, ref->get<int>());
        return true;
    }
    static Json Write(const reflect_test::FakeRef& value, WriteContext& ctx) {
        auto* ids = dynamic_cast<reflect_test::FakeIds*>(ctx.extension);
        // Without a FakeIds extension the id held in the reference itself is written.
        return Json{{"ref", ids ? ids->ids.at(value.target) : value.id}};
    }
};
}  // namespace engine

namespace engine {
namespace {

using reflect_test::FakeRef;

struct Part {
    int a = 1;
    float b = 2;
    static void Describe(TypeBuilder<Part>& t) {
        t.Field("a", &Part::a);
        t.Field("b", &Part::b);
    }
};

struct Motor : Part {
    int c = 3;
    std::string d = "d";
    static void Describe(TypeBuilder<Motor>& t) {
        // Called before the fields of Motor, so a and b come ahead of c and d in the description
        // and in written JSON.
        t.Base<Part>();
        t.Field("c", &Motor::c);
        t.Field("d", &Motor::d);
    }
};

std::vector<std::string> Names(const TypeDescription& type) {
    std::vector<std::string> names;
    for (const FieldInfo& f : type.Fields()) names.push_back(f.name);
    return names;
}

Json WriteOf(const TypeDescription& type, const void* obj) {
    WriteContext ctx;
    return type.Write(obj, ctx);
}

TEST(TypeDescriptionTest, BaseFieldsComeFirstInDeclarationOrder) {
    const TypeDescription& motor = DescribeType<Motor>();
    EXPECT_EQ(Names(motor), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A second call must return the same object, not an equal copy: Base keeps pointers into the
    // fields of a description.
    EXPECT_EQ(&DescribeType<Motor>(), &motor);
    Motor m;
    m.a = 10;
    m.c = 30;
    // The untouched b is written as 2.0, not 2, so it still reads as a float.
    EXPECT_EQ(WriteOf(motor, &m).dump(), R"({"a":10,"b":2.0,"c":30,"d":"d"})");
    EXPECT_NE(motor.Find("c"), nullptr);
    EXPECT_EQ(motor.Find("e"), nullptr);
    EXPECT_NE(motor.Name().find("Motor"), std::string::npos);
}

// A component seen through a base that is not its first base class: the
// description's void* is the most-derived object, and base fields must land
// in the base subobject, not at the start of the object.
struct Tag {
    virtual ~Tag() = default;
    int tagValue = 11;
};
struct Component {
    virtual ~Component() = default;
    bool enabled = true;
    int order = 0;
    static void Describe(TypeBuilder<Component>& t) {
        t.Field("enabled", &Component::enabled);
        t.Field("order", &Component::order);
    }
};
struct Lamp : Tag, Component {
    float range = 1;
    // Not described, so it is missing from the JSON expected below.
    int colour = 0;
    static void Describe(TypeBuilder<Lamp>& t) {
        t.Base<Component>();
        t.Field("range", &Lamp::range);
        // A member of a base, named directly.
        t.Field("tag", &Lamp::tagValue);
    }
};

TEST(TypeDescriptionTest, ComponentHeldThroughABasePointerReadsIntoTheRightSubobjects) {
    Lamp lamp;
    Component* asComponent = &lamp;
    // If both addresses were equal, a wrong cast would go unnoticed and the checks below would
    // prove nothing.
    ASSERT_NE(static_cast<void*>(asComponent), static_cast<void*>(&lamp));

    const TypeDescription& type = DescribeType<Lamp>();
    ReadContext ctx;
    // The cast to Lamp* moves the address back to the start of the whole object. Passing
    // asComponent as void* directly would make every field access use a shifted address.
    void* obj = static_cast<void*>(static_cast<Lamp*>(asComponent));
    ASSERT_TRUE(type.Read(obj, Json::parse(R"({"enabled":false,"order":4,"range":7.5,"tag":12})"), ctx));
    EXPECT_FALSE(lamp.enabled);
    EXPECT_EQ(lamp.order, 4);
    EXPECT_EQ(lamp.range, 7.5f);
    EXPECT_EQ(lamp.tagValue, 12);
    EXPECT_EQ(ctx.ErrorCount(), 0);
    EXPECT_EQ(WriteOf(type, obj).dump(), R"({"enabled":false,"order":4,"range":7.5,"tag":12})");
}

struct Wheel {
    float price = 0;
    int bolts = 5;
    static void Describe(TypeBuilder<Wheel>& t) {
        t.Field("price", &Wheel::price);
        t.Field("bolts", &Wheel::bolts);
    }
};

// Puts a number, a text, a nested record with a base and a list of records side by side, so one
// read passes through each of these codecs.
struct Rack {
    int id = 0;
    std::string label = "rack";
    Motor motor;
    std::vector<Wheel> slots;
    static void Describe(TypeBuilder<Rack>& t) {
        t.Field("<Id>k__BackingField", &Rack::id);
        t.Field("label", &Rack::label);
        t.Field("motor", &Rack::motor);
        t.Field("slots", &Rack::slots);
    }
};

struct Expect {
    int id;
    std::string label;
    int motorA;
    int motorC;
    std::size_t slotCount;
};

TEST(TypeDescriptionTest, MembersAreMatchedByNameWhateverTheirOrder) {
    struct Case {
        const char* json;
        Expect expect;
    };
    // The fourth case has "id", which is not the serialised name "<Id>k__BackingField", so rack.id
    // stays 0. In the last case the members come in reverse: the id is found at index 3, the
    // search for label then starts at 4, wraps to 0 and finds it at 2.
    const Case cases[] = {
        {R"({})", {0, "rack", 1, 3, 0}},
        {R"({"<Id>k__BackingField":4})", {4, "rack", 1, 3, 0}},
        {R"({"label":"B","<Id>k__BackingField":5})", {5, "B", 1, 3, 0}},
        {R"({"unknown":[1,2],"motor":{"c":9,"zz":1},"id":77})", {0, "rack", 1, 9, 0}},
        {R"({"slots":[{},{"bolts":4}],"motor":{"d":"x","a":8},"label":"","<Id>k__BackingField":1})", {1, "", 8, 3, 2}},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        Rack rack;
        ReadContext ctx;
        EXPECT_TRUE(DescribeType<Rack>().Read(&rack, Json::parse(c.json), ctx)) << c.json;
        EXPECT_EQ(rack.id, c.expect.id) << c.json;
        EXPECT_EQ(rack.label, c.expect.label) << c.json;
        EXPECT_EQ(rack.motor.a, c.expect.motorA) << c.json;
        EXPECT_EQ(rack.motor.c, c.expect.motorC) << c.json;
        EXPECT_EQ(rack.slots.size(), c.expect.slotCount) << c.json;
        // Unknown and missing members must not be logged as errors.
        EXPECT_EQ(cap.Count(LogLevel::Error), 0) << c.json;
    }
}

TEST(TypeDescriptionTest, WrongKindIsOneErrorNamingTheFieldAndTheRestLoads) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each case spoils one value at a different depth: a direct field, a text, a field inside
    // motor, a field of the second list element, and the whole nested record.
    const Case cases[] = {
        {R"({"<Id>k__BackingField":"seven","label":"L","motor":{"c":9},"slots":[{"price":1.5}]})",
         "field '<Id>k__BackingField'"},
        {R"({"<Id>k__BackingField":7,"label":3,"motor":{"c":9},"slots":[{"price":1.5}]})", "field 'label'"},
        {R"({"<Id>k__BackingField":7,"label":"L","motor":{"c":true},"slots":[{"price":1.5}]})", "field 'motor.c'"},
        {R"({"<Id>k__BackingField":7,"label":"L","motor":{"c":9},"slots":[{"price":1.5},{"price":"x"}]})",
         "field 'slots[1].price'"},
        {R"({"<Id>k__BackingField":7,"label":"L","motor":[],"slots":[{"price":1.5}]})", "field 'motor'"},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        Rack rack;
        ReadContext ctx("shop.json", "Rack A");
        // Read still returns true, because only a top-level value that is not an object makes it
        // return false.
        EXPECT_TRUE(DescribeType<Rack>().Read(&rack, Json::parse(c.json), ctx)) << c.json;
        EXPECT_EQ(cap.Count(LogLevel::Error), 1) << c.json;
        EXPECT_EQ(ctx.ErrorCount(), 1) << c.json;
        EXPECT_TRUE(cap.ContainsError(std::string("shop.json: object 'Rack A': ") + c.field)) << c.json;
        // Everything else was read; the bad field kept its default.
        const bool idBad = std::string(c.field).find("Id") != std::string::npos;
        // The id is 7 in the cases where it is valid and 0, the default, where it is the bad
        // field.
        EXPECT_EQ(rack.id, idBad ? 0 : 7) << c.json;
        EXPECT_EQ(rack.label, std::string(c.field) == "field 'label'" ? "rack" : "L") << c.json;
        ASSERT_FALSE(rack.slots.empty()) << c.json;
        // The first slot is good in each case, even where slots[1] is the bad one, so an error in
        // one element must not lose its neighbours.
        EXPECT_EQ(rack.slots[0].price, 1.5f) << c.json;
    }
}

TEST(TypeDescriptionTest, ANonObjectIsRejectedUntouched) {
    for (const char* json : {"[]", "3", "null", "\"rack\""}) {
        LogCapture cap;
        Rack rack;
        // Differs from the default 0, so a reset of the object would show as well as a changed
        // field.
        rack.id = 9;
        ReadContext ctx;
        EXPECT_FALSE(DescribeType<Rack>().Read(&rack, Json::parse(json), ctx)) << json;
        EXPECT_EQ(rack.id, 9);
        EXPECT_EQ(cap.Count(LogLevel::Error), 1) << json;
    }
}

class Gauge {
public:
    float Level() const { return _level; }
    void SetLevel(float level) {
        _level = level;
        // Counts the calls, so the test can tell a skipped setter from one that stored the same
        // value.
        ++sets;
    }
    int sets = 0;
    static void Describe(TypeBuilder<Gauge>& t) {
        t.Property("level", &Gauge::Level, &Gauge::SetLevel);
        // Shares _level with "level" through a conversion: 0.5 is written as 50, and 80 read back
        // sets 0.8.
        t.Property(
            "percent", [](const Gauge& g) { return static_cast<int>(g._level * 100); },
            [](Gauge& g, int p) { g.SetLevel(static_cast<float>(p) / 100.0f); });
    }

private:
    float _level = 0.5f;
};

TEST(TypeDescriptionTest, PropertiesGoThroughTheirAccessors) {
    Gauge gauge;
    EXPECT_EQ(WriteOf(DescribeType<Gauge>(), &gauge).dump(), R"({"level":0.5,"percent":50})");
    ReadContext ctx;
    DescribeType<Gauge>().Read(&gauge, Json::parse(R"({"level":0.25})"), ctx);
    EXPECT_EQ(gauge.Level(), 0.25f);
    // One call, not two: "percent" is missing from the JSON, so its setter is not run.
    EXPECT_EQ(gauge.sets, 1);
    // A bad value never reaches the setter.
    DescribeType<Gauge>().Read(&gauge, Json::parse(R"({"level":"full"})"), ctx);
    EXPECT_EQ(gauge.sets, 1);
    DescribeType<Gauge>().Read(&gauge, Json::parse(R"({"percent":80})"), ctx);
    EXPECT_FLOAT_EQ(gauge.Level(), 0.8f);
}

TEST(TypeDescriptionTest, ARepeatedNameIsLoggedAndTheFirstKept) {
    LogCapture cap;
    // The functions stay empty, as building a description looks only at the names.
    std::vector<FieldInfo> fields(2);
    fields[0].name = "x";
    fields[1].name = "x";
    TypeDescription type("Twice", std::move(fields));
    EXPECT_EQ(type.Fields().size(), 1u);
    EXPECT_TRUE(cap.ContainsError("'x' twice"));
}

// Places references directly in a field, in a list and in an optional, next to plain records, so
// the outside codec is also reached through the container codecs.
struct Wiring {
    FakeRef battery;
    std::vector<FakeRef> lamps;
    std::optional<FakeRef> spare;
    std::vector<Wheel> wheels;
    static void Describe(TypeBuilder<Wiring>& t) {
        t.Field("battery", &Wiring::battery);
        t.Field("lamps", &Wiring::lamps);
        t.Field("spare", &Wiring::spare);
        t.Field("wheels", &Wiring::wheels);
    }
};

TEST(TypeDescriptionTest, OutsideCodecsReachTheirExtensionAndFixUpAfterLoading) {
    const std::map<int, std::string> objects = {{1, "Battery"}, {2, "Lamp L"}, {3, "Lamp R"}, {4, "Spare"}};
    const char* json =
        R"({"battery":{"ref":1},"lamps":[{"ref":2},{"ref":3}],"spare":{"ref":4},"wheels":[{"bolts":4}]})";
    Wiring wiring;
    // The same resolver serves every reference in this read through ctx, and has to outlive the
    // read because ResolveAll is called on it later.
    reflect_test::FakeResolver resolver;
    ReadContext ctx("car.json", "Car", &resolver);
    ASSERT_TRUE(DescribeType<Wiring>().Read(&wiring, Json::parse(json), ctx));
    // Nothing resolved until the whole file is read; then every deferred slot is still valid.
    EXPECT_EQ(wiring.battery.target, "");
    // Writes through the addresses kept during reading. The list elements and the optional's value
    // must therefore have been read in their final place, not in a temporary.
    resolver.ResolveAll(objects);
    EXPECT_EQ(wiring.battery.target, "Battery");
    ASSERT_EQ(wiring.lamps.size(), 2u);
    EXPECT_EQ(wiring.lamps[0].target, "Lamp L");
    EXPECT_EQ(wiring.lamps[1].target, "Lamp R");
    ASSERT_TRUE(wiring.spare.has_value());
    EXPECT_EQ(wiring.spare->target, "Spare");
    EXPECT_EQ(wiring.wheels[0].bolts, 4);

    // These ids differ from the 1 to 4 that were read, so the expected text can only come from
    // this extension and not from the ids stored in the references.
    reflect_test::FakeIds ids({{"Battery", 10}, {"Lamp L", 20}, {"Lamp R", 30}, {"Spare", 40}});
    WriteContext wctx("car.json", "Car", &ids);
    // The price of 0.0 was not in the input; writing covers every described field, defaults
    // included.
    EXPECT_EQ(DescribeType<Wiring>().Write(&wiring, wctx).dump(),
              R"({"battery":{"ref":10},"lamps":[{"ref":20},{"ref":30}],"spare":{"ref":40},)"
              R"("wheels":[{"price":0.0,"bolts":4}]})");
}

TEST(TypeDescriptionTest, OutsideCodecErrorsCarryThePath) {
    LogCapture cap;
    Wiring wiring;
    // No extension is given here, so the codec reports its own error. The path in front of it,
    // down to the list index, comes from the context.
    ReadContext ctx("car.json", "Car");
    DescribeType<Wiring>().Read(&wiring, Json::parse(R"({"lamps":[{"ref":2}]})"), ctx);
    EXPECT_TRUE(cap.ContainsError("car.json: object 'Car': field 'lamps[0]': references need a resolver"));
    // The other members are missing from the JSON and must add no errors of their own.
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
