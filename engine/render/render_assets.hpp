#pragma once
// One world's shared render assets by name, loaded from content on first use:
// materials (content/materials/<name>.json), meshes (the built-in primitives,
// then content/meshes/<name>.json), texture references and post-processing
// profiles (content/volumes/<name>.json).
//
// Renderers keep their assets by name in scene data and in Instantiate
// copies. An asset made at run time gets a name of its own ("Body (Instance)#3")
// while something holds it, so a copy of a renderer shares the very same
// material or mesh, as the original did.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class World;
class Material;
class Mesh;
class Texture2D;
class VolumeProfile;

class RenderAssets {
public:
    explicit RenderAssets(World& world) : _world(world) {}

    /// Null and one logged error per missing name.
    std::shared_ptr<Material> FindMaterial(std::string_view key);
    std::shared_ptr<Mesh> FindMesh(std::string_view key);
    std::shared_ptr<VolumeProfile> FindProfile(std::string_view key);
    /// Never null: a reference to the content image, shared per name.
    std::shared_ptr<Texture2D> FindTexture(std::string_view name);

    /// The name `asset` is found by again (registers a run-time asset). Empty for null.
    std::string KeyOf(const std::shared_ptr<Material>& asset);
    std::string KeyOf(const std::shared_ptr<Mesh>& asset);

    /// Forgets cached content assets (objects holding them keep theirs).
    void Clear();

private:
    template <typename T>
    struct Store {
        std::map<std::string, std::shared_ptr<T>, std::less<>> loaded;
        std::map<std::string, std::weak_ptr<T>, std::less<>> runtime;
    };
    template <typename T>
    std::string RuntimeKey(Store<T>& store, const std::shared_ptr<T>& asset);

    World& _world;  // the owner of the render system that owns this
    Store<Material> _materials;
    Store<Mesh> _meshes;
    std::map<std::string, std::shared_ptr<VolumeProfile>, std::less<>> _profiles;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> _textures;
    std::set<std::string, std::less<>> _missing;
    std::uint64_t _serial = 0;
};

}  // namespace engine
