#pragma once
// Meshes from Wavefront OBJ files in content (content/meshes/<name>.obj, with its
// .mtl beside it; each material used becomes a sub-mesh in order of first use).
// The engine's mesh assets know primitives and JSON meshes only, so a world with
// this system gives the mesh filters of each scene file, as it loads, the OBJ mesh
// their name asks for (where no primitive or JSON mesh of that name exists).
//
// OBJ files are right-handed with counter-clockwise front faces; on load x is
// mirrored into the engine's left-handed space and each face's corners are
// reordered, so that cross(b - a, c - a) still points out of the surface (a
// face seen from the front is then clockwise, as the engine's meshes are).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world_system.hpp"

namespace engine {
class Content;
class Mesh;
class MeshFilter;
class Scene;
class World;
}  // namespace engine

namespace frontend {

/// Null (logged, naming `name`) when the text is not a usable OBJ mesh. `content`, when
/// given, supplies the material library files named in it (relative to meshes/).
std::shared_ptr<engine::Mesh> ParseObjMesh(std::string_view text, std::string name, engine::Content* content);

class ObjMeshes final : public engine::WorldSystem {
public:
    explicit ObjMeshes(engine::World& world) : _world(world) {}

    /// Adds the system to `world` (once) and makes scene loads bind OBJ meshes.
    static ObjMeshes& Install(engine::World& world);

    /// The OBJ mesh of that name (loaded once); null when there is no such file.
    std::shared_ptr<engine::Mesh> Find(std::string_view name);
    /// Gives `filter` its OBJ mesh when its name names one. True when it did.
    bool Bind(engine::MeshFilter& filter);
    void BindScene(engine::Scene scene);

private:
    engine::World& _world;  // owns this system
    std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> _loaded;
};

}  // namespace frontend
