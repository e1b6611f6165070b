/*
 * Turns names into shared assets for one world, and materials and meshes back into names. Material
 * and mesh lookups try the loaded assets, then live run-time ones, then the remembered misses, and
 * only then content. Loaded assets are held strongly, while run-time ones are held weakly, so
 * registering one does not keep it alive.
 */
#include "engine/render/render_assets.hpp"

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/volume_profile.hpp"

namespace engine {

namespace {
// An entry whose asset has died is removed when it is looked up; the null result sends the caller
// on to the remaining steps.
template <typename T, typename Store>
std::shared_ptr<T> FromRuntime(Store& store, std::string_view key) {
    auto it = store.runtime.find(key);
    if (it == store.runtime.end()) return nullptr;
    if (auto live = it->second.lock()) return live;
    store.runtime.erase(it);
    return nullptr;
}
}  // namespace

// The key is made once and kept on the asset, so later calls return the same one. The serial is
// shared by materials and meshes: "Body" with serial 3 becomes "Body#3".
template <typename T>
std::string RenderAssets::RuntimeKey(Store<T>& store, const std::shared_ptr<T>& asset) {
    if (!asset) return {};
    if (asset->_assetKey.empty()) asset->_assetKey = asset->name + "#" + std::to_string(++_serial);
    // A content asset still held after Clear() is no longer in loaded, so it is registered here
    // and found again without reading its file.
    if (!store.loaded.count(asset->_assetKey)) store.runtime[asset->_assetKey] = asset;
    return asset->_assetKey;
}

std::shared_ptr<Material> RenderAssets::FindMaterial(std::string_view key) {
    // An empty key means no asset, so nothing is logged or remembered.
    if (key.empty()) return nullptr;
    if (auto it = _materials.loaded.find(key); it != _materials.loaded.end()) return it->second;
    if (auto live = FromRuntime<Material>(_materials, key)) return live;
    // The prefix keeps the kinds apart in the one set, so a missing material does not hide a mesh
    // of the same name.
    if (_missing.count(std::string("m:").append(key))) return nullptr;
    const std::string path = "materials/" + std::string(key) + ".json";
    auto text = _world.GetContent().ReadText(path);
    std::shared_ptr<Material> m;
    if (text) {
        if (auto json = JsonUtility::Parse(*text, path)) m = Material::FromJson(*json, std::string(key));
    } else {
        LogError("Material '{}' was not found ({})", key, path);
    }
    if (!m) {
        // Also reached when the file exists but gives no material. The name is not tried or logged
        // again until Clear().
        _missing.insert(std::string("m:").append(key));
        return nullptr;
    }
    // Lets KeyOf return the content name instead of making up a serial one.
    m->_assetKey = std::string(key);
    _materials.loaded.emplace(std::string(key), m);
    return m;
}

std::shared_ptr<Mesh> RenderAssets::FindMesh(std::string_view key) {
    if (key.empty()) return nullptr;
    if (auto it = _meshes.loaded.find(key); it != _meshes.loaded.end()) return it->second;
    if (auto live = FromRuntime<Mesh>(_meshes, key)) return live;
    if (_missing.count(std::string("g:").append(key))) return nullptr;
    std::shared_ptr<Mesh> m;
    // Primitive names come first, so a content mesh with such a name is not read.
    if (auto primitive = Mesh::PrimitiveFromName(key)) {
        m = Mesh::CreatePrimitive(*primitive);
    } else {
        const std::string path = "meshes/" + std::string(key) + ".json";
        auto text = _world.GetContent().ReadText(path);
        if (text) {
            if (auto json = JsonUtility::Parse(*text, path)) m = Mesh::FromJson(*json, std::string(key));
        } else {
            LogError("Mesh '{}' was not found ({})", key, path);
        }
    }
    if (!m) {
        _missing.insert(std::string("g:").append(key));
        return nullptr;
    }
    m->_assetKey = std::string(key);
    _meshes.loaded.emplace(std::string(key), m);
    return m;
}

std::shared_ptr<VolumeProfile> RenderAssets::FindProfile(std::string_view key) {
    if (key.empty()) return nullptr;
    // Profiles have no run-time store, so only those loaded from content are found.
    if (auto it = _profiles.find(key); it != _profiles.end()) return it->second;
    if (_missing.count(std::string("v:").append(key))) return nullptr;
    const std::string path = "volumes/" + std::string(key) + ".json";
    auto text = _world.GetContent().ReadText(path);
    std::shared_ptr<VolumeProfile> p;
    if (text) {
        if (auto json = JsonUtility::Parse(*text, path)) p = VolumeProfile::FromJson(*json, std::string(key));
    } else {
        LogError("Volume profile '{}' was not found ({})", key, path);
    }
    if (!p) {
        _missing.insert(std::string("v:").append(key));
        return nullptr;
    }
    _profiles.emplace(std::string(key), p);
    return p;
}

std::shared_ptr<Texture2D> RenderAssets::FindTexture(std::string_view name) {
    // No check for an empty name and no record of misses: whatever the name, it gets one shared
    // entry.
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    auto t = Texture2D::Named(std::string(name));
    _textures.emplace(std::string(name), t);
    return t;
}

std::string RenderAssets::KeyOf(const std::shared_ptr<Material>& asset) {
    return RuntimeKey<Material>(_materials, asset);
}
std::string RenderAssets::KeyOf(const std::shared_ptr<Mesh>& asset) { return RuntimeKey<Mesh>(_meshes, asset); }

// Misses are forgotten too, so files added since are tried again. _serial keeps counting, so new
// names do not repeat those still held by assets.
void RenderAssets::Clear() {
    _materials = {};
    _meshes = {};
    _profiles.clear();
    _textures.clear();
    _missing.clear();
}

}  // namespace engine
