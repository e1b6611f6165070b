#pragma once
// The benchmarks' 60-part car, written as the car templates are made: the root
// with its selector, then every part with a mesh and a material; a third of
// the parts carry four bolts each.
#include <string>

namespace bench {

constexpr int kParts = 60;
constexpr int kBoltedParts = 20;
constexpr int kBoltsPerPart = 4;

inline std::string PartId(int i) { return "part_" + std::to_string(i); }

/// `changedMesh`: the parts' meshes differ between fittings (restored with a fitting).
inline std::string SixtyPartTemplate(bool changedMesh) {
    std::string objects =
        R"({"id": 1, "name": "Bench Car", "components": [{"type": "CarSelector"}]}, {"id": 2, "name": "Layer", "parent": 1})";
    int next = 10;
    for (int i = 0; i < kParts; ++i) {
        const int part = next++;
        const bool bolted = i < kBoltedParts;
        std::string bolts;
        std::string children;
        for (int b = 0; bolted && b < kBoltsPerPart; ++b) {
            const int boltObj = next++, boltComp = next++, view = next++;
            bolts += (b ? "," : "") + std::string(R"({"ref": )") + std::to_string(boltComp) + "}";
            children += R"(, {"id": )" + std::to_string(boltObj) + R"(, "name": "Bolt", "parent": )" +
                        std::to_string(part) + R"(, "components": [{"id": )" + std::to_string(boltComp) +
                        R"(, "type": "Bolt", "fields": {"boltView": {"ref": )" + std::to_string(view) +
                        R"(}}}, {"type": "BoxCollider"}]}, {"id": )" + std::to_string(view) +
                        R"(, "name": "View", "parent": )" + std::to_string(boltObj) + "}";
        }
        objects += R"(, {"id": )" + std::to_string(part) + R"(, "name": ")" + PartId(i) +
                   R"(", "parent": 2, "components": [{"type": "DetailView", "fields": {"CrashMaterial": "crash",
                   "DetailData": {"Detail": ")" +
                   PartId(i) + R"(", "baseMesh": "Cube", "baseMaterial": "paint"}, "Dismantling": )" +
                   (bolted ? "1" : "0") + R"(, "CountBolt": )" + (bolted ? std::to_string(kBoltsPerPart) : "-1") +
                   R"(, "changedMesh": )" + (changedMesh ? "true" : "false") + R"(, "bolts": [)" + bolts +
                   R"(]}}, {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer", "fields": {"materials": ["paint"]}}]})" +
                   children;
    }
    return "{\"objects\": [" + objects + "]}";
}

}  // namespace bench
