/*
 * Builds a World on a temp data folder and can replace it with a new one on the same data. Files
 * and scenes are given to the running World and also recorded in _files and _scenes, because
 * Restart destroys that World and Make replays both lists into the next. The data folder stays
 * until the destructor.
 */
#include "engine/testing/headless_world.hpp"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/content.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/prefs/pref_store.hpp"

namespace engine::testing {

std::filesystem::path HeadlessWorld::RepoContentDir() {
    const char* dir = std::getenv("GARAGE_CONTENT_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

HeadlessWorld::HeadlessWorld(HeadlessOptions options) : _options(options) {
    RegisterEngineComponents();
    // mkdtemp overwrites the X characters in place, so it needs a string it can write to.
    std::string tmpl = (std::filesystem::temp_directory_path() / "garage-test-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) _dataDir = made;
    Make();
}

HeadlessWorld::~HeadlessWorld() {
    // The world goes first, so nothing it does while closing meets a folder that is already gone.
    _world.reset();
    std::error_code ec;
    if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ec);
}

void HeadlessWorld::Make() {
    WorldOptions o;
    o.contentDir = _options.realContent ? RepoContentDir() : std::filesystem::path();
    o.dataDir = _dataDir;
    // The path is the same on each call, so a restarted world opens the file the previous one
    // used.
    if (!_options.inMemoryPrefs) o.prefs = PrefStore::Open(_dataDir / "prefs.db");
    _world = std::make_unique<World>(std::move(o));
    for (auto& [path, text] : _files) _world->GetContent().AddText(path, text);
    if (!_scenes.empty()) {
        // Starts from the scenes the content already lists and appends the test's own in the order
        // they were added, so their order survives a restart.
        auto list = _world->GetContent().BuildList();
        for (auto& name : _scenes) list.push_back({name, "scenes/" + name + ".json"});
        _world->GetContent().SetBuildList(list);
    }
}

void HeadlessWorld::AddScene(const std::string& name, std::string text) {
    AddFile("scenes/" + name + ".json", std::move(text));
    _scenes.push_back(name);
    auto list = _world->GetContent().BuildList();
    list.push_back({name, "scenes/" + name + ".json"});
    _world->GetContent().SetBuildList(list);
}

void HeadlessWorld::AddFile(std::string relativePath, std::string text) {
    // Copied before the next line moves both strings away.
    _files.emplace_back(relativePath, text);
    _world->GetContent().AddText(std::move(relativePath), std::move(text));
}

World& HeadlessWorld::Restart() {
    _world->ApplicationPause(true);
    _world->ApplicationQuit();
    // The old world is destroyed before Make opens the same preference file again. References and
    // pointers into it are then invalid, so callers go on with the returned one.
    _world.reset();
    Make();
    return *_world;
}

}  // namespace engine::testing
