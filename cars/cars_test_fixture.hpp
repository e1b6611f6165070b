/*
 * Gives tests a headless world and a way to put cars into it. A part list is turned into template
 * JSON, added to the world as a file, then loaded and instantiated by the same route as a real
 * template. Component registration happens in the fixture's constructor, ahead of any spawn.
 */
#pragma once
// Cars built for tests: the real content's templates, or a small template
// written from a list of parts (id, bolts, shown, stats).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/catalogue/cars_data.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"

namespace game::testing {

// The strings are pasted into the JSON unescaped, so an id or mesh name must not contain quotes or
// backslashes.
struct PartSpec {
    std::string id;
    // Written out as CountBolt as it stands. At -1 or 0 the bolt loop does not run, and the part
    // gets an empty bolts list and no bolt objects.
    int bolts = -1;
    bool active = true;
    float maxSpeed = 0.f;
    std::string mesh = "Cube";
    bool changedMesh = false;
};

/// A template with every part under one layer, in the order given.
inline std::string CarTemplateText(const std::string& name, const std::vector<PartSpec>& parts) {
    std::string objects = R"({"id": 1, "name": ")" + name +
                          R"(", "components": [{"id": 2, "type": "CarSelector", "fields": {"config": "TuningDetailsConfig", "LayerEnd": {"ref": 3}}}]},
        {"id": 3, "name": "LayerEnd", "parent": 1})";
    // Generated ids start clear of the fixed 1 to 3 and come from one counter shared by objects
    // and components, so no two collide.
    int next = 10;
    for (const PartSpec& part : parts) {
        const int obj = next++;
        const int comp = next++;
        std::string bolts;
        std::string children;
        for (int b = 0; b < part.bolts; ++b) {
            // Each bolt takes three ids. For a first part with two bolts, the part is 10 and its
            // DetailView 11, the bolts use 12 to 14 and 15 to 17, and the next part starts at 18.
            // The part's list refers to the Bolt component (13), while the View's parent is the
            // bolt object (12).
            const int boltObj = next++, boltComp = next++, view = next++;
            bolts += (b ? ", " : "") + std::string(R"({"ref": )") + std::to_string(boltComp) + "}";
            children += ",\n{\"id\": " + std::to_string(boltObj) + ", \"name\": \"Bolt " + std::to_string(b) +
                        "\", \"parent\": " + std::to_string(obj) + ", \"components\": [{\"id\": " +
                        std::to_string(boltComp) + ", \"type\": \"Bolt\", \"fields\": {\"boltView\": {\"ref\": " +
                        std::to_string(view) + "}}}, {\"type\": \"BoxCollider\"}]}" + ",\n{\"id\": " +
                        std::to_string(view) + ", \"name\": \"View\", \"parent\": " + std::to_string(boltObj) + "}";
        }
        // The part is appended before its bolts and views, so each parent stands ahead of its
        // children in the list.
        objects += ",\n{\"id\": " + std::to_string(obj) + ", \"name\": \"" + part.id +
                   "\", \"parent\": 3, \"active\": " + (part.active ? "true" : "false") +
                   ", \"components\": [{\"id\": " + std::to_string(comp) +
                   ", \"type\": \"DetailView\", \"fields\": {\"CrashMaterial\": \"part_crash\", "
                   "\"redMaterial_Transparent\": \"part_red_transparent\", \"greenMaterial_Transparent\": "
                   "\"part_green_transparent\", \"DetailData\": {\"Detail\": \"" +
                   part.id + "\", \"baseMesh\": \"" + part.mesh + "\", \"baseMaterial\": \"chrome\"}, \"CountBolt\": " +
                   std::to_string(part.bolts) + ", \"carStats\": {\"MaxSpeed\": " + std::to_string(part.maxSpeed) +
                   "}, \"changedMesh\": " + (part.changedMesh ? "true" : "false") + ", \"bolts\": [" + bolts +
                   "]}}, {\"type\": \"MeshFilter\", \"fields\": {\"mesh\": \"" + part.mesh +
                   "\"}}, {\"type\": \"MeshRenderer\", \"fields\": {\"materials\": [\"chrome\"]}}]}" + children;
    }
    return "{\"objects\": [" + objects + "]}";
}

class CarsTest : public ::testing::Test {
protected:
    // With realContent left true a test can spawn the real templates by name; a suite that needs
    // only its own parts can pass false.
    explicit CarsTest(bool realContent = true) : hw(engine::testing::HeadlessOptions{realContent, false}) {
        RegisterGameComponents();
    }

    engine::World& W() { return hw.GetWorld(); }

    /// A copy of the template, or null (the test fails) when it cannot be loaded.
    CarSelector* Spawn(const std::string& templateName) {
        engine::GameObject* tmpl = LoadCarTemplate(W().GetContent(), templateName);
        EXPECT_NE(tmpl, nullptr) << templateName;
        // EXPECT_NE records the failure but does not stop the function, so the null template still
        // has to be caught before it is dereferenced.
        if (!tmpl) return nullptr;
        engine::GameObject* car = W().Instantiate(*tmpl);
        // A failed copy or a root without a CarSelector gives null with no failure recorded here,
        // so callers should check the result.
        return car ? car->GetComponent<CarSelector>() : nullptr;
    }

    CarSelector* SpawnParts(const std::string& name, const std::vector<PartSpec>& parts) {
        // The file has to be in place before Spawn asks for the template, and its name must match
        // the one Spawn is given.
        hw.AddFile("templates/" + name + ".json", CarTemplateText(name, parts));
        return Spawn(name);
    }

    engine::testing::HeadlessWorld hw;
};

}  // namespace game::testing
