/*
 * Exercises turning JSON text into live scene objects: loading, templates with overrides,
 * instantiated copies, scene switching and error reporting. A few small component types describe
 * their fields, the fixture registers three of them by name before each test, and the tests feed
 * JSON literals to a headless world and inspect the objects that result. Failures are read through
 * LogCapture, which has to exist before the call whose messages it should collect. One bad value
 * is expected to cost only itself: an error names the file and the culprit while the rest still
 * loads. Malformed or too deeply nested text is refused whole.
 */
#include "engine/core/scene_loader.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/content.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/message_registry.hpp"
#include "engine/core/missing_component.hpp"
#include "engine/core/world.hpp"
#include "engine/save/test_temp_dir.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

// The defaults let a test tell a rejected value from a loaded one: given "angle": "wide", angle is
// expected to stay 0 while label is still read.
struct Door : Component {
    float angle = 0;
    std::string label;
    std::vector<int> hinges;
    static void Describe(TypeBuilder<Door>& t) {
        t.Field("angle", &Door::angle);
        t.Field("label", &Door::label);
        t.Field("hinges", &Door::hinges);
    }
};

// Only turns is described, so cache shows which way a record was copied: it survives plain
// assignment but is lost when just the described fields are carried over.
struct Hinge {
    int turns = 0;
    std::string cache;  // not described: a copy through JSON leaves it out
    static void Describe(TypeBuilder<Hinge>& t) { t.Field("turns", &Hinge::turns); }
};

// Same data as Hinge, but kCopyByAssignment opts the type into being copied whole, so cache comes
// along although it is not described. Base<Hinge> brings in the inherited turns field, so nothing
// has to be described twice.
struct PlainHinge : Hinge {
    static constexpr bool kCopyByAssignment = true;
    static void Describe(TypeBuilder<PlainHinge>& t) { t.Base<Hinge>(); }
};

// Mixes field kinds for the copy test: an optional, a list, a vector, and two records that differ
// only in how they are copied.
struct Panel : Component {
    std::optional<float> tilt;
    std::vector<std::string> labels;
    glm::vec3 size{1.f};
    Hinge hinge;
    PlainHinge plainHinge;
    static void Describe(TypeBuilder<Panel>& t) {
        t.Field("tilt", &Panel::tilt);
        t.Field("labels", &Panel::labels);
        t.Field("size", &Panel::size);
        t.Field("hinge", &Panel::hinge);
        t.Field("plainHinge", &Panel::plainHinge);
    }
};

// Points at a vector local to a test while that test loads its scene, and is null otherwise. It
// must be reset before the vector goes out of scope, or the Awake of a later Lift would write
// through a dangling pointer.
std::vector<std::string>* gAwakeSeen = nullptr;

// Covers the shapes a reference can take in a file: a handle to a component, a handle to an object
// and a list of handles. opened is left out of Describe, so it is not loadable and changes through
// Open.
struct Lift : Component {
    // Differs from the heights used in the JSON here (2, 2.5 and 4), so a field that was skipped
    // by the loader cannot pass for a loaded one.
    float height = 1.8f;
    Handle<Door> door;
    Handle<GameObject> car;
    std::vector<Handle<Door>> doors;
    int opened = 0;
    static void Describe(TypeBuilder<Lift>& t) {
        t.Field("height", &Lift::height);
        t.Field("door", &Lift::door);
        t.Field("car", &Lift::car);
        t.Field("doors", &Lift::doors);
    }
    // Reading the label through the handle proves two things at once: the reference already
    // resolved, and the Door it names already has its fields. An unresolved handle records
    // "door:none" instead.
    void Awake() override {
        // Every reference is resolved before any Awake of the file runs.
        if (gAwakeSeen) gAwakeSeen->push_back(door ? "door:" + door->label : "door:none");
    }
    // Adds instead of assigning, so the total shows the combined effect of several messages.
    void Open(int by) { opened += by; }
};

class Scenes : public ::testing::Test {
protected:
    // Runs before each test, so the same names are registered repeatedly within one process. The
    // names given here are the ones the "type" entries of the JSON must use.
    void SetUp() override {
        ComponentTypes::Register<Door>("Door");
        ComponentTypes::Register<Lift>("Lift");
        ComponentTypes::Register<Panel>("Panel");
        MessageRegistry::Register<Lift, int>("Open", &Lift::Open);
    }
    // Must stay declared above w: members are initialised in declaration order, and w binds to the
    // world that hw owns.
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
};

// Objects and components draw their ids from one set of numbers, so a reference can name either.
// The Lift refers to objects 2 and 3 before they appear in the text, which forces references to be
// resolved after the objects are built. In "doors", 20 names the Door component itself and 2 names
// the object carrying it; both must lead to the same Door.
const char* kGarage = R"({
  "objects": [
    { "id": 1, "name": "Lift", "position": {"x": 1, "y": 2, "z": 3}, "euler": {"x": 0, "y": 90, "z": 0},
      "components": [ { "id": 10, "type": "Lift",
        "fields": { "height": 2.5, "door": {"ref": 2}, "car": {"ref": 3}, "doors": [{"ref": 20}, {"ref": 2}] } } ] },
    { "id": 2, "name": "Door", "parent": 1, "position": {"x": 0, "y": 1, "z": 0},
      "components": [ { "id": 20, "type": "Door", "fields": { "angle": 45, "label": "left", "hinges": [1, 2] } } ] },
    { "id": 3, "name": "Car", "tag": "Car", "active": false }
  ]
})";

TEST_F(Scenes, LoadsObjectsFieldsAndReferencesBeforeAnyAwake) {
    std::vector<std::string> seen;
    gAwakeSeen = &seen;
    // Loading from text takes effect at once, so the lookups below need no Frame call, unlike
    // LoadScene by name.
    w.LoadSceneFromText(kGarage, "Garage");
    gAwakeSeen = nullptr;
    // The file holds a single Lift, hence a single entry. "door:none" here would mean Awake ran
    // before references were resolved, and "door:" that it ran before the Door's fields were read.
    EXPECT_EQ(seen, (std::vector<std::string>{"door:left"}));

    GameObject* liftGo = w.Find("Lift");
    ASSERT_NE(liftGo, nullptr);
    auto* lift = liftGo->GetComponent<Lift>();
    ASSERT_NE(lift, nullptr);
    EXPECT_FLOAT_EQ(lift->height, 2.5f);
    ASSERT_TRUE(lift->door);
    EXPECT_EQ(lift->door->label, "left");
    EXPECT_EQ(lift->door->hinges, (std::vector<int>{1, 2}));
    ASSERT_TRUE(lift->car);
    EXPECT_EQ(lift->car->Name(), "Car");
    // The handle reaches the car although it is inactive; the lookup by tag at the end of this
    // test does not.
    EXPECT_FALSE(lift->car->ActiveSelf());
    ASSERT_EQ(lift->doors.size(), 2u);
    EXPECT_EQ(lift->doors[0].Get(), lift->door.Get());
    EXPECT_EQ(lift->doors[1].Get(), lift->door.Get());  // an object id in a component field

    // The child's world position goes through the parent's pose.
    glm::vec3 p = lift->door->GetTransform().Position();
    // The door sits at (0, 1, 0) below a lift at (1, 2, 3) that is turned 90 degrees about Y. That
    // turn leaves an offset along Y alone, so the sum is (1, 3, 3).
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    // The angle goes from degrees to a quaternion and back in floats, so it gets a wider tolerance
    // than the positions.
    EXPECT_NEAR(liftGo->GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(w.FindWithTag("Car"), nullptr);  // inactive objects are not found
}

// Puts five separate mistakes into one file: an unknown type, a value of the wrong kind, an
// unknown field, a dangling reference and a dangling parent. Each must be reported without hiding
// the others.
TEST_F(Scenes, BadContentIsReportedAndTheRestLoads) {
    LogCapture cap;
    w.LoadSceneFromText(R"({
      "objects": [
        { "id": 1, "name": "A", "components": [
          { "type": "NoSuchThing", "fields": {"x": 1} },
          { "type": "Door", "fields": { "angle": "wide", "label": "ok", "colour": 3 } },
          { "type": "Lift", "fields": { "door": {"ref": 99} } } ] },
        { "id": 2, "name": "B", "parent": 7 }
      ]
    })",
                        "Bad.json");
    EXPECT_TRUE(cap.ContainsError("unknown component type 'NoSuchThing'"));
    EXPECT_TRUE(cap.ContainsError("angle"));
    EXPECT_TRUE(cap.ContainsError("no field 'colour'"));
    EXPECT_TRUE(cap.ContainsError("reference 99"));
    EXPECT_TRUE(cap.ContainsError("parent 7"));
    // Whichever part of the loader reports a problem, the message has to carry the name passed to
    // the load call, since that is what leads an author to the right file.
    for (const auto& e : cap.Entries()) {
        if (e.level == LogLevel::Error) {
            EXPECT_NE(e.text.find("Bad.json"), std::string::npos) << e.text;
        }
    }
    GameObject* a = w.Find("A");
    ASSERT_NE(a, nullptr);
    // label comes after the rejected angle in the same "fields" object, so this shows that reading
    // goes on past a bad field.
    EXPECT_EQ(a->GetComponent<Door>()->label, "ok");
    EXPECT_FLOAT_EQ(a->GetComponent<Door>()->angle, 0.f);
    auto* missing = a->GetComponent<MissingComponent>();
    ASSERT_NE(missing, nullptr);  // kept, not dropped
    EXPECT_EQ(missing->typeName, "NoSuchThing");
    // An object whose parent id matches nothing is still created.
    EXPECT_NE(w.Find("B"), nullptr);
}

TEST_F(Scenes, MalformedFileIsAnErrorNotACrash) {
    LogCapture cap;
    // Calls the loader directly because its returned list of roots is what gets checked: text that
    // does not parse must give an empty list, with an error naming the file.
    auto roots = SceneLoader::Load(w, "{ not json", 0, "broken.json");
    EXPECT_TRUE(roots.empty());
    EXPECT_TRUE(cap.ContainsError("broken.json"));
}

// A reference to something inside the copied tree must follow the copy, while one that leads out
// of the tree must keep its target.
TEST_F(Scenes, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    w.LoadSceneFromText(kGarage, "Garage");
    GameObject* outside = w.CreateObject("Outside");
    auto* lift = w.Find("Lift")->GetComponent<Lift>();
    lift->car = outside;
    // Changed after loading, from 2.5 to 3, so the clone can only match if it is made from the
    // live component and not from the scene text.
    lift->height = 3.f;
    GameObject* copy = w.Instantiate(lift->GetGameObject());
    EXPECT_EQ(copy->Name(), "Lift(Clone)");
    auto* cl = copy->GetComponent<Lift>();
    ASSERT_NE(cl, nullptr);
    EXPECT_FLOAT_EQ(cl->height, 3.f);
    ASSERT_TRUE(cl->door);
    EXPECT_NE(cl->door.Get(), lift->door.Get());  // points into the copy
    // Differing from the source door is not enough; the new door must also sit below the copied
    // root, which rules out a stray object elsewhere in the world.
    EXPECT_TRUE(cl->door->GetTransform().IsChildOf(&copy->GetTransform()));
    EXPECT_EQ(cl->door->label, "left");
    EXPECT_EQ(cl->car.Get(), outside);  // outside the tree: kept
}

TEST_F(Scenes, InstantiateAssignsPlainFieldsAndCopiesOtherRecordsThroughTheirFields) {
    // copy is set on a field that can be assigned directly. It is unset for hinge, whose type does
    // not opt in, and for door, because assigning a handle would leave the clone pointing into the
    // source tree instead of at its own door.
    EXPECT_TRUE(DescribeType<Panel>().Find("labels")->copy);
    EXPECT_TRUE(DescribeType<Panel>().Find("plainHinge")->copy);
    EXPECT_FALSE(DescribeType<Panel>().Find("hinge")->copy);
    EXPECT_FALSE(DescribeType<Lift>().Find("door")->copy);
    GameObject* go = w.CreateObject("Panel");
    auto* panel = go->AddComponent<Panel>();
    panel->tilt = 0.25f;
    panel->labels = {"a", "b"};
    panel->size = {2.f, 3.f, 4.f};
    panel->hinge = {};
    panel->hinge.turns = 3;
    // Sets an undescribed member on the source so that the two kinds of copy give different
    // results: it must vanish from hinge and survive in plainHinge.
    panel->hinge.cache = "source only";
    panel->plainHinge.turns = 5;
    panel->plainHinge.cache = "kept";
    auto* copy = w.Instantiate(*go)->GetComponent<Panel>();
    ASSERT_NE(copy, nullptr);
    // Exact comparison is fine because 0.25 has an exact float representation and the value is
    // only copied.
    EXPECT_EQ(copy->tilt, 0.25f);
    EXPECT_EQ(copy->labels, panel->labels);
    EXPECT_EQ(copy->size, panel->size);
    EXPECT_EQ(copy->hinge.turns, 3);
    // Only turns is described for Hinge, so the clone's cache keeps its default.
    EXPECT_EQ(copy->hinge.cache, "");
    EXPECT_EQ(copy->plainHinge.turns, 5);
    EXPECT_EQ(copy->plainHinge.cache, "kept");
}

TEST_F(Scenes, TemplatesAreNeverCreatedAndInstantiateIntoTheActiveScene) {
    // The path and the lookup belong together: LoadTemplate("door") finds the file
    // "templates/door.json".
    hw.AddFile("templates/door.json",
               R"({"objects":[{"id":1,"name":"DoorT","components":[{"type":"Door","fields":{"label":"t"}}]}]})");
    GameObject* t = w.GetContent().LoadTemplate("door");
    ASSERT_NE(t, nullptr);
    // The template is a real object that can be inspected through its pointer, but it stays
    // inactive and out of world searches. Only its copies take part in the scene.
    EXPECT_FALSE(t->ActiveInHierarchy());
    EXPECT_EQ(w.FindObjectOfType<Door>(true), nullptr);  // templates are not found
    // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
    GameObject* copy = w.Instantiate(*t, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->GetComponent<Door>()->label, "t");
    EXPECT_EQ(copy->GetScene(), w.GetActiveScene());
    EXPECT_FLOAT_EQ(copy->GetTransform().Position().x, 5.f);
    LogCapture cap;
    // A missing template yields null plus an error with its name, so callers have to check the
    // result.
    EXPECT_EQ(w.GetContent().LoadTemplate("nothing"), nullptr);
    EXPECT_TRUE(cap.ContainsError("nothing"));
}

TEST_F(Scenes, AdditiveLoadAndUnloadOrder) {
    hw.AddScene("World", R"({"objects":[{"id":1,"name":"W"}]})");
    hw.AddScene("Repair", R"({"objects":[{"id":1,"name":"R","components":[{"type":"Door"}]}]})");
    std::vector<std::string> log;
    // Both callbacks append to one list, so the final comparison checks the order between loads
    // and unloads and not just that each happened.
    w.sceneLoaded.Add([&](Scene s, LoadSceneMode) { log.push_back("loaded " + s.Name()); });
    w.sceneUnloaded.Add([&](Scene s) { log.push_back("unloaded " + s.Name()); });
    w.LoadScene("World");
    // LoadScene only queues the work; the frame that follows carries it out. The same holds for
    // the additive load and for the unload below.
    w.Frame(0.001);
    ASSERT_TRUE(w.LoadScene("Repair", LoadSceneMode::Additive));
    EXPECT_EQ(w.Find("R"), nullptr);  // completes in the next frame
    w.Frame(0.001);
    ASSERT_NE(w.Find("R"), nullptr);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(w.GetActiveScene().Name(), "World");
    // Takes a handle and not a raw pointer because the door is about to be destroyed: the handle
    // can still be tested afterwards and then reads as empty.
    Handle<Door> door(w.FindObjectOfType<Door>());
    Scene repair = w.GetSceneByName("Repair");
    ASSERT_TRUE(w.UnloadScene(repair));
    // Still there for the rest of the frame that asked.
    EXPECT_TRUE(door);
    w.Frame(0.001);
    EXPECT_FALSE(door);
    EXPECT_NE(w.Find("W"), nullptr);
    // The first single load also unloads the world's initial empty scene.
    EXPECT_EQ(log, (std::vector<std::string>{"unloaded Untitled", "loaded World", "loaded Repair", "unloaded Repair"}));
}

TEST_F(Scenes, SendMessageReachesRegisteredHandlers) {
    w.LoadSceneFromText(kGarage, "Garage");
    GameObject* go = w.Find("Lift");
    go->SendMessage("Open", std::any(3));
    // Sent without a value, the message must leave the total unchanged: 0 + 3 from the call before
    // stays 3.
    go->SendMessage("Open");
    EXPECT_EQ(go->GetComponent<Lift>()->opened, 3);
    LogCapture cap;
    // The fixture registers no "Close" handler. With RequireReceiver, a message that nobody takes
    // is an error.
    go->SendMessage("Close", {}, SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(cap.ContainsError("Close"));
}

TEST_F(Scenes, AValueOfTheWrongKindIsOneErrorNamingFileObjectAndFieldAndTheRestLoads) {
    // Each entry is spliced into the object "Bad" between two good objects. field is the path
    // expected in the message, which goes down into members and list positions: {"x": "1"} under
    // position gives "position.x", and a bare 5 in the component list gives "components[0]".
    struct Case {
        const char* entry;  // members of the object "Bad" (or of its one component)
        const char* field;
    };
    const Case cases[] = {
        {R"("name": 5)", "name"},
        {R"("name": null)", "name"},
        {R"("id": "1")", "id"},
        {R"("template": 4)", "template"},
        {R"("tag": 3)", "tag"},
        {R"("layer": "2")", "layer"},
        {R"("active": "no")", "active"},
        {R"("position": 5)", "position"},
        {R"("position": {"x": "1"})", "position.x"},
        {R"("rotation": {"w": "one"})", "rotation.w"},
        {R"("euler": [0, 90, 0])", "euler"},
        {R"("scale": {"y": true})", "scale.y"},
        {R"("parent": "1")", "parent"},
        {R"("components": [{"type": 7}])", "components[0].type"},
        {R"("components": [{"type": "Door", "enabled": "no"}])", "components[0].enabled"},
        {R"("components": [{"type": "Door", "id": 1.5}])", "components[0].id"},
        {R"("components": [5])", "components[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string text = std::string(R"({"objects":[{"id":1,"name":"Good"},{"name":"Bad",)") + c.entry +
                                 R"(},{"name":"After","parent":1}]})";
        LogCapture cap;
        // Single mode replaces the scene of the previous case, so the lookups below cannot be
        // satisfied by objects left over from it.
        Scene scene = w.LoadSceneFromText(text, "Hand.json", LoadSceneMode::Single);
        // Exactly one error: a bad value must neither pass silently nor set off follow-up
        // messages.
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        EXPECT_TRUE(cap.ContainsError("Hand.json")) << c.field;
        EXPECT_TRUE(cap.ContainsError(std::string("field '") + c.field + "'"));
        // After names Good by id 1, so finding it at this path shows that parent links still work
        // around the bad object.
        EXPECT_NE(w.Find("Good/After"), nullptr);
        // The two roots are Good and Bad, since After hangs below Good. Bad must therefore exist
        // in spite of its faulty member.
        EXPECT_EQ(scene.GetRootGameObjects().size(), 2u);
    }
}

// A template whose inner objects the instantiating file sets, prefab-style.
const char* kStationTemplate = R"({"objects":[
    {"id":1,"name":"Station","components":[{"type":"Door","fields":{"label":"station"}}]},
    {"id":2,"name":"Manager","parent":1,"components":[{"type":"Lift","fields":{"height":2,"door":{"ref":1}}}]},
    {"id":3,"name":"Panel","parent":2}]})";

// Splices cornerMembers in right after the "template" entry, so the text must be empty or begin
// with a comma. Ids 1 to 3 also occur inside the station template, which makes it visible whose
// ids a reference is matched against. Plain uses the same template without changes and serves as
// the control.
std::string CornerScene(const std::string& cornerMembers) {
    return R"({"objects":[
        {"id":1,"name":"Hud"},
        {"id":2,"name":"Outside","components":[{"id":20,"type":"Door","fields":{"label":"outside"}}]},
        {"id":3,"name":"Corner","template":"station")" +
           cornerMembers + R"(},
        {"id":4,"name":"Plain","template":"station"}]})";
}

TEST_F(Scenes, ATemplateLineOverridesFieldsInsideItsCopyWithReferencesToItsOwnFile) {
    hw.AddFile("templates/station.json", kStationTemplate);
    LogCapture cap;
    // The first override reaches the Manager below the copy's root and mixes a plain value with
    // two references; the second has no path and so applies to the root. In this scene id 1 is
    // Hud, while in the template it is Station.
    std::string text = CornerScene(R"(, "overrides": [
        {"path": "Manager", "type": "Lift", "fields": {"height": 4, "car": {"ref": 1}, "door": {"ref": 20}}},
        {"type": "Door", "fields": {"label": "corner"}}])");
    // A reference may reach into a template's copy by a path below the line's id.
    text.insert(text.rfind(']'), R"(,{"name":"User","components":[{"type":"Lift","fields":{"car":{"ref":3,"path":"Manager/Panel"}}}]})");
    w.LoadSceneFromText(text, "Corner.json");
    // Any log entry fails the test, not just errors, and its text is shown as the reason.
    for (const auto& e : cap.Entries()) ADD_FAILURE() << e.text;

    auto* corner = w.Find("Corner/Manager")->GetComponent<Lift>();
    ASSERT_NE(corner, nullptr);
    EXPECT_FLOAT_EQ(corner->height, 4.f);
    EXPECT_EQ(corner->car.Get(), w.Find("Hud")) << "the id of the scene file, not of the template";
    EXPECT_EQ(corner->door.Get(), w.Find("Outside")->GetComponent<Door>());
    EXPECT_EQ(w.Find("Corner")->GetComponent<Door>()->label, "corner") << "no path: the copy's root";

    auto* plain = w.Find("Plain/Manager")->GetComponent<Lift>();
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->height, 2.f) << "the template itself is left as it was";
    // The template's own "ref": 1 must lead to the root of this copy, not to the template's object
    // and not to Hud, which has id 1 in the scene file.
    EXPECT_EQ(plain->door.Get(), w.Find("Plain")->GetComponent<Door>());
    EXPECT_EQ(plain->car.Get(), nullptr);
    EXPECT_EQ(w.Find("Plain")->GetComponent<Door>()->label, "station");

    // The id selects the Corner line and the path is followed down from that copy's root. Plain
    // holds a Manager/Panel too, and it must not be picked.
    EXPECT_EQ(w.Find("User")->GetComponent<Lift>()->car.Get(), w.Find("Corner/Manager/Panel"));
}

TEST_F(Scenes, ABadOverrideIsOneErrorNamingFileObjectAndOverrideAndTheRestLoads) {
    hw.AddFile("templates/station.json", kStationTemplate);
    // height tells how much of the override took effect. It is 4 when height was valid and
    // something beside it was wrong, as with the unknown field 'colour'. It stays at the
    // template's 2 when the override could not be applied at all, as with the path 'Nowhere', or
    // when height itself was bad.
    struct Case {
        const char* members;  // of the template line "Corner"
        const char* error;
        float height;  // the Manager's height afterwards
    };
    const Case cases[] = {
        {R"(, "overrides": [{"path": "Nowhere", "type": "Lift", "fields": {"height": 4}}])",
         "override 0 ('Nowhere' Lift): template 'station' has no object at that path", 2},
        {R"(, "overrides": [{"path": "Manager", "type": "Door", "fields": {"label": "x"}}])",
         "override 0 ('Manager' Door): object 'Manager' has no component Door", 2},
        {R"(, "overrides": [{"path": "Manager", "type": "NoSuchThing", "fields": {}}])",
         "override 0 ('Manager' NoSuchThing): unknown component type 'NoSuchThing'", 2},
        {R"(, "overrides": [{"path": "Manager", "type": "Lift", "fields": {"height": 4, "colour": 3}}])",
         "override 0 ('Manager' Lift): component Lift has no field 'colour'", 4},
        {R"(, "overrides": [{"path": "Manager", "type": "Lift", "fields": {"height": 4, "car": {"ref": 99}}}])",
         "field 'overrides[0].fields.car': reference 99 names nothing in this file", 4},
        {R"(, "overrides": [{"path": "Manager", "type": "Lift", "fields": {"height": 4, "car": {"ref": 3, "path": "Nope"}}}])",
         "reference 3 has no object at path 'Nope'", 4},
        {R"(, "overrides": [{"path": "Manager", "type": "Lift", "fields": {"height": "tall"}}])",
         "field 'overrides[0].fields.height'", 2},
        {R"(, "overrides": [{"path": "Manager", "fields": {"height": 4}}])", "field 'overrides[0]': an override needs", 2},
        {R"(, "overrides": [{"path": 7, "type": "Lift", "fields": {"height": 4}}])", "field 'overrides[0].path'", 2},
        {R"(, "overrides": {"path": "Manager"})", "field 'overrides'", 2},
        {R"(, "overrides": [{"path": "Manager", "type": "Lift", "fields": 5}])",
         "override 0 ('Manager' Lift): \"fields\" of Lift must be an object", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        LogCapture cap;
        w.LoadSceneFromText(CornerScene(c.members), "Corner.json", LoadSceneMode::Single);
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        EXPECT_TRUE(cap.ContainsError("Corner.json: object 'Corner'")) << "the file and the template line";
        EXPECT_TRUE(cap.ContainsError(c.error));
        // Holds for entries of any level, so a message that leaves out the override it came from
        // fails even if it is only a warning.
        for (const auto& e : cap.Entries()) EXPECT_NE(e.text.find("override"), std::string::npos) << e.text;
        ASSERT_NE(w.Find("Corner/Manager"), nullptr);
        EXPECT_FLOAT_EQ(w.Find("Corner/Manager")->GetComponent<Lift>()->height, c.height);
        // The second use of the template must come through even when the first one carried a bad
        // override.
        EXPECT_NE(w.Find("Plain/Manager"), nullptr);
    }
    LogCapture cap;
    // Even an empty list counts: overrides need a template copy to act on, and this object has
    // none.
    w.LoadSceneFromText(R"({"objects":[{"name":"Loose","overrides":[]}]})", "Loose.json", LoadSceneMode::Single);
    EXPECT_TRUE(cap.ContainsError("Loose.json: object 'Loose': \"overrides\" belong to a template line"));
}

// Adds nothing to Transform, so it differs by type alone. Adding it to an object swaps out the
// Transform that is already there.
struct SheetTransform : Transform {};

struct Holder : Component {
    Handle<Transform> target;
    static void Describe(TypeBuilder<Holder>& t) { t.Field("target", &Holder::target); }
};

// The id is given to the first Transform entry, which the next entry then replaces. The reference
// has to end at the replacement, or Holder would point at a transform the object no longer uses.
TEST_F(Scenes, AnIdGivenToATransformThatIsReplacedNamesTheLiveTransform) {
    // The fixture does not register these types, so the test has to do it before the text is
    // loaded.
    ComponentTypes::Register<Transform>("Transform");
    ComponentTypes::Register<SheetTransform>("SheetTransform");
    ComponentTypes::Register<Holder>("Holder");
    LogCapture cap;
    w.LoadSceneFromText(R"({"objects":[
        {"name":"Sheet","components":[{"id":2,"type":"Transform","fields":{}},{"type":"SheetTransform"}]},
        {"name":"User","components":[{"type":"Holder","fields":{"target":{"ref":2}}}]}]})",
                        "Panel.json");
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    GameObject* sheet = w.Find("Sheet");
    ASSERT_NE(sheet, nullptr);
    // Confirms that the replacement really took place; without it the comparison below would prove
    // nothing.
    ASSERT_NE(dynamic_cast<SheetTransform*>(&sheet->GetTransform()), nullptr);
    EXPECT_EQ(w.Find("User")->GetComponent<Holder>()->target.Get(), &sheet->GetTransform());
}

TEST_F(Scenes, NestingPastASaneDepthIsRefusedWithAnError) {
    const int depth = 100000;
    // The brackets are balanced and form valid JSON, so a refusal can only come from the depth and
    // not from the syntax.
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    LogCapture cap;
    auto roots = SceneLoader::Load(
        w, R"({"objects":[{"name":"A","components":[{"type":"NoSuchThing","fields":{"x":)" + deep + "}}]}]}", 0,
        "deep.json");
    // Unlike a bad value, excessive depth rejects the whole file, and no root is built.
    EXPECT_TRUE(roots.empty());
    EXPECT_TRUE(cap.ContainsError("deep.json"));
    EXPECT_TRUE(cap.ContainsError("nested deeper"));
    // Brackets inside texts are not nesting.
    LogCapture quiet;
    // A depth check that counted brackets without tracking quotes would see 1000 open levels here
    // and reject a flat file.
    w.LoadSceneFromText(R"({"objects":[{"name":")" + std::string(1000, '[') + R"("}]})", "Brackets.json");
    EXPECT_EQ(quiet.Count(LogLevel::Error), 0);
}

// Covers a template that names itself and a loop through two files, b to c and back to b. A check
// against the direct parent alone would miss the second.
TEST_F(Scenes, ATemplateThatIncludesItselfIsReportedNotBuiltForever) {
    const char* self = R"({"objects":[{"template":"a"}]})";
    hw.AddFile("templates/a.json", self);
    hw.AddFile("templates/b.json", R"({"objects":[{"template":"c"}]})");
    hw.AddFile("templates/c.json", R"({"objects":[{"template":"b"}]})");
    for (const char* scene : {self, R"({"objects":[{"template":"b"}]})"}) {
        SCOPED_TRACE(scene);
        LogCapture cap;
        w.LoadSceneFromText(scene, "Loop.json", LoadSceneMode::Single);
        EXPECT_TRUE(cap.ContainsError("includes itself"));
    }
    LogCapture cap;
    w.LoadSceneFromText(self, "Again.json", LoadSceneMode::Single);
    // The line that used the looping template still leaves one object behind, so the refusal ends
    // the nesting without dropping the entry.
    EXPECT_EQ(w.GetActiveScene().GetRootGameObjects().size(), 1u);
}

TEST_F(Scenes, ABuildListNestedPastASaneDepthIsRefusedWithAnErrorNamingIt) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string good = R"({"scenes":[{"name":"Garage","path":"scenes/Garage.json"}]})";
    testing::TestTempDir dir;
    // The third text has a valid, empty "scenes" list and puts the depth under an unrelated key,
    // so the limit must apply to the whole document and not only to the part that is used.
    for (const std::string& text : {good, R"({"scenes":)" + deep + "}", R"({"scenes":[], "x":)" + deep + "}"}) {
        // Cut to 30 characters because two of the texts are over 200,000 characters long.
        SCOPED_TRACE(text.substr(0, 30));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Content reads the file. Truncating removes the longer text an earlier case may
        // have left.
        std::ofstream(dir / "build_list.json", std::ios::binary | std::ios::trunc) << text;
        LogCapture cap;
        // Built anew for each case, so the list comes from the file just written and not from an
        // earlier read.
        Content content(w, dir.Path());
        if (text == good) {
            ASSERT_EQ(content.BuildList().size(), 1u);
            EXPECT_EQ(content.BuildList()[0].name, "Garage");
            EXPECT_EQ(cap.Count(LogLevel::Error), 0);
        } else {
            EXPECT_TRUE(content.BuildList().empty());
            EXPECT_EQ(cap.Count(LogLevel::Error), 1);
            EXPECT_TRUE(cap.ContainsError("content/build_list.json is nested deeper than 256 levels"));
        }
    }
}

}  // namespace
}  // namespace engine
