/*
 * Finds the game's text files, in memory first and then in the content folder, and builds the
 * scene list and template trees from them. Both go through ReadText, which refuses unsuitable
 * paths before looking anywhere. AddText reloads the build list when that file is replaced, and
 * LoadTemplate keeps a handle to each tree it built and a stack of those under way.
 */
#include "engine/core/content.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"

namespace engine {

namespace {
// Content paths come from data files: keep them inside the content folder.
bool SafeRelative(std::string_view p) {
    if (p.empty()) return false;
    std::filesystem::path path{std::string(p)};
    // On Windows a path like C:x is not absolute yet has a root name, so both tests are needed.
    if (path.is_absolute() || path.has_root_name()) return false;
    // Whole parts are compared: a/../b is refused, while a..b passes.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}
}  // namespace

Content::Content(World& world, std::filesystem::path dir) : _world(world), _dir(std::move(dir)) { LoadBuildList(); }

Content::~Content() = default;

void Content::LoadBuildList() {
    _buildList.clear();
    auto text = ReadText("build_list.json");
    if (!text) return;
    if (JsonUtility::NestsDeeperThan(*text, JsonUtility::kMaxDepth)) {
        LogError("content/build_list.json is nested deeper than {} levels; no scenes listed", JsonUtility::kMaxDepth);
        return;
    }
    try {
        auto j = nlohmann::json::parse(*text);
        for (const auto& e : j.at("scenes")) {
            BuildEntry b;
            b.name = e.at("name").get<std::string>();
            b.path = e.at("path").get<std::string>();
            _buildList.push_back(std::move(b));
        }
    } catch (const std::exception& e) {
        LogError("content/build_list.json is malformed: {}", e.what());
        // Drops the entries read before the bad one: if the third lacks a path, the two already
        // added go too, so the list is whole or empty.
        _buildList.clear();
    }
}

std::optional<std::string> Content::ReadText(std::string_view relativePath) const {
    if (!SafeRelative(relativePath)) {
        LogError("Content path '{}' is not a plain relative path inside the content folder", relativePath);
        return std::nullopt;
    }
    if (auto it = _memory.find(relativePath); it != _memory.end()) return it->second;
    if (_dir.empty()) return std::nullopt;
    std::ifstream in(_dir / std::string(relativePath), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Content::Exists(std::string_view relativePath) const {
    if (!SafeRelative(relativePath)) return false;
    if (_memory.count(relativePath)) return true;
    return !_dir.empty() && std::filesystem::exists(_dir / std::string(relativePath));
}

void Content::AddText(std::string relativePath, std::string text) {
    // Compared now because the next line moves relativePath away.
    const bool isBuildList = relativePath == "build_list.json";
    _memory[std::move(relativePath)] = std::move(text);
    if (isBuildList) LoadBuildList();
}

GameObject* Content::LoadTemplate(std::string_view name) {
    if (auto it = _templates.find(name); it != _templates.end()) {
        if (GameObject* go = it->second.Get()) return go;
    }
    if (std::find(_templatesLoading.begin(), _templatesLoading.end(), name) != _templatesLoading.end()) {
        std::string chain;
        for (const std::string& t : _templatesLoading) chain += t + " -> ";
        // With a including b and b including a, the stack holds a and b, so the message shows a ->
        // b -> a.
        LogError("Template '{}' includes itself ({}{}); the inner copy is left out", name, chain, name);
        return nullptr;
    }
    auto text = ReadText("templates/" + std::string(name) + ".json");
    if (!text) {
        LogError("Template '{}' was not found", name);
        return nullptr;
    }
    _templatesLoading.emplace_back(name);
    GameObject* root = SceneLoader::LoadTemplate(_world, *text, "templates/" + std::string(name) + ".json");
    _templatesLoading.pop_back();
    // A failed build is not stored, so the next call reads the text and tries again.
    if (!root) return nullptr;
    _templates[std::string(name)] = Handle<GameObject>(root);
    return root;
}

}  // namespace engine
