#pragma once
// The game's data: the build list, scene and template files, and configuration
// assets loaded by name (content/resources/<name>.json), cached for the run.
// Tests add in-memory files, which take precedence over the folder.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/handle.hpp"
#include "engine/json/json_utility.hpp"

namespace engine {

class World;
class GameObject;

class Content {
public:
    struct BuildEntry {
        std::string name;
        std::string path;
    };

    Content(World& world, std::filesystem::path dir);
    ~Content();

    const std::filesystem::path& Dir() const { return _dir; }
    const std::vector<BuildEntry>& BuildList() const { return _buildList; }
    void SetBuildList(std::vector<BuildEntry> list) { _buildList = std::move(list); }

    /// A file below the content folder; paths that leave it are refused.
    std::optional<std::string> ReadText(std::string_view relativePath) const;
    bool Exists(std::string_view relativePath) const;
    /// In-memory file (tests, generated content).
    void AddText(std::string relativePath, std::string text);

    /// Configuration asset `name` as record type T (resources/<name>.json), cached.
    /// Missing, malformed or asked for as another type: null and a logged error.
    template <typename T>
    std::shared_ptr<const T> Load(std::string_view name);

    /// The template (templates/<name>.json) as an object tree kept out of every scene;
    /// Instantiate it to place copies. Null and a logged error when missing.
    GameObject* LoadTemplate(std::string_view name);

    /// Forgets cached assets (templates stay: instances may refer to them by name).
    void ClearCache() { _assets.clear(); }

private:
    struct Asset {
        std::type_index type = typeid(void);
        std::shared_ptr<const void> value;
    };
    World& _world;
    std::filesystem::path _dir;
    std::vector<BuildEntry> _buildList;
    std::map<std::string, std::string, std::less<>> _memory;
    std::map<std::string, Asset, std::less<>> _assets;
    std::map<std::string, Handle<GameObject>, std::less<>> _templates;
    /// Templates being built right now, outermost first: one that names itself,
    /// directly or through others, is refused rather than built forever.
    std::vector<std::string> _templatesLoading;
    void LoadBuildList();
};

template <typename T>
std::shared_ptr<const T> Content::Load(std::string_view name) {
    if (auto it = _assets.find(name); it != _assets.end()) {
        if (it->second.type != std::type_index(typeid(T))) {
            LogError("Resource '{}' is not of the requested type", name);
            return nullptr;
        }
        return std::static_pointer_cast<const T>(it->second.value);
    }
    auto text = ReadText("resources/" + std::string(name) + ".json");
    if (!text) {
        LogError("Resource '{}' was not found", name);
        return nullptr;
    }
    auto value = std::make_shared<T>();
    if (!JsonUtility::FromJsonOverwrite(*text, *value)) {
        LogError("Resource '{}' could not be read", name);
        return nullptr;
    }
    _assets[std::string(name)] = Asset{typeid(T), value};
    return value;
}

}  // namespace engine
