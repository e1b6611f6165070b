#pragma once
// A fresh engine for one test: its own temp data folder with a real preference
// store file, in-memory content (optionally over the real content/ folder),
// and a manual clock (Frame/Advance/RunFrames).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

namespace engine::testing {

struct HeadlessOptions {
    /// Also read the repository's content/ folder (GARAGE_CONTENT_DIR).
    bool realContent = false;
    /// Keep the prefs in memory instead of a file in the temp folder.
    bool inMemoryPrefs = false;
};

class HeadlessWorld {
public:
    explicit HeadlessWorld(HeadlessOptions options = {});
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    World& GetWorld() { return *_world; }
    World* operator->() { return _world.get(); }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    /// Adds scenes/<name>.json and appends it to the build list.
    void AddScene(const std::string& name, std::string text);
    void AddFile(std::string relativePath, std::string text);
    /// Quits (pause/quit callbacks, store saved), destroys the world and starts a new
    /// one on the same data folder and content, as a second run of the game would.
    World& Restart();

    /// The repository's content/ folder (from the test environment), or empty.
    static std::filesystem::path RepoContentDir();

private:
    void Make();
    HeadlessOptions _options;
    std::filesystem::path _dataDir;
    std::vector<std::pair<std::string, std::string>> _files;
    std::vector<std::string> _scenes;
    std::unique_ptr<World> _world;
};

}  // namespace engine::testing
