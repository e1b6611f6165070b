// Scene flow of the world: the build list, single and additive loads that
// complete at the start of the next frame, and unloads after the end-of-frame
// routines of the frame that asked.
#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"

namespace engine {

// Handles come from a counter that is only ever increased, so an old Scene value cannot come to
// mean a newer scene. The push_back may reallocate _scenes, which invalidates each SceneRecord
// pointer or reference held by a caller; that is why the handle is returned and not the record.
int World::NewSceneRecord(std::string name, std::string path, int buildIndex) {
    SceneRecord rec;
    rec.handle = _nextSceneHandle++;
    rec.name = std::move(name);
    rec.path = std::move(path);
    rec.buildIndex = buildIndex;
    rec.loaded = true;
    _scenes.push_back(std::move(rec));
    return _scenes.back().handle;
}

// The pointer leads into the _scenes vector, so it is good only until a scene is added or erased.
// Look it up again after any callback.
World::SceneRecord* World::FindScene(int handle) {
    for (auto& r : _scenes)
        if (r.handle == handle) return &r;
    return nullptr;
}
const World::SceneRecord* World::FindScene(int handle) const {
    for (auto& r : _scenes)
        if (r.handle == handle) return &r;
    return nullptr;
}

// A name and a path are matched alike, and the first hit in build list order wins. Its position in
// the list becomes the build index.
std::optional<World::PendingLoad> World::ResolveSceneRequest(std::string_view nameOrPath, LoadSceneMode mode) const {
    const auto& list = _content->BuildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == nameOrPath || list[i].path == nameOrPath)
            return PendingLoad{list[i].path, list[i].name, static_cast<int>(i), mode};
    }
    return std::nullopt;
}

bool World::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    auto req = ResolveSceneRequest(nameOrPath, mode);
    if (!req) {
        LogError("Scene '{}' couldn't be loaded because it has not been added to the build list", nameOrPath);
        return false;
    }
    // True means only that the scene is in the build list. Its file is not opened before
    // ProcessPendingLoads, where a read failure is logged and the load dropped.
    _pendingLoads.push_back(*req);
    return true;
}

bool World::LoadScene(int buildIndex, LoadSceneMode mode) {
    const auto& list = _content->BuildList();
    // With three scenes in the list, 0 to 2 pass, while -1 and 3 are refused.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        LogError("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
                 list.size());
        return false;
    }
    const auto& e = list[static_cast<std::size_t>(buildIndex)];
    _pendingLoads.push_back(PendingLoad{e.path, e.name, buildIndex, mode});
    return true;
}

void World::ProcessPendingLoads() {
    // The queue is moved out first, so a LoadScene call made by a callback below lands in the
    // emptied queue and waits for the next frame.
    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (auto& load : loads) {
        // Reading comes before any unloading, so an unreadable file leaves the current scenes as
        // they are, even for a Single load.
        auto text = _content->ReadText(load.path);
        if (!text) {
            LogError("Scene file '{}' of scene '{}' could not be read", load.path, load.name);
            continue;
        }
        if (load.mode == LoadSceneMode::Single) {
            // Everything but the persistent scene goes before the new scene is created.
            std::vector<int> handles;
            for (auto& r : _scenes)
                if (r.loaded && r.handle != _persistentScene && r.handle != _templateScene) handles.push_back(r.handle);
            // UnloadNow erases from _scenes and runs callbacks, so the loop goes over collected
            // handles and looks each one up again.
            for (int h : handles)
                if (auto* r = FindScene(h)) UnloadNow(*r);
        }
        const int handle = NewSceneRecord(load.name, load.path, load.buildIndex);
        SceneLoader::Load(*this, *text, handle, load.path);
        Scene scene(this, handle);
        if (load.mode == LoadSceneMode::Single) {
            // The old scene may already be gone here. With A (active) and B loaded, unloading A
            // makes B active, and unloading B leaves _activeScene on B's erased handle, so
            // listeners get an old scene that is no longer valid.
            Scene old = GetActiveScene();
            _activeScene = handle;
            activeSceneChanged.Raise(old, scene);
        }
        // Raised after the switch above, so for a Single load a listener already sees the new
        // scene as the active one.
        sceneLoaded.Raise(scene, load.mode);
    }
}

Scene World::LoadSceneFromText(std::string_view text, std::string name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        std::vector<int> handles;
        for (auto& r : _scenes)
            if (r.loaded && r.handle != _persistentScene && r.handle != _templateScene) handles.push_back(r.handle);
        for (int h : handles)
            if (auto* r = FindScene(h)) UnloadNow(*r);
    }
    // The name is copied, not moved, because the loader needs it on the next line in place of a
    // file path. Build index -1 keeps the scene out of GetSceneByBuildIndex.
    const int handle = NewSceneRecord(name, "", -1);
    SceneLoader::Load(*this, text, handle, name);
    Scene scene(this, handle);
    if (mode == LoadSceneMode::Single) {
        Scene old = GetActiveScene();
        _activeScene = handle;
        activeSceneChanged.Raise(old, scene);
    }
    sceneLoaded.Raise(scene, mode);
    return scene;
}

// The scene counts as loaded at once, but no event is raised and the active scene stays the same.
Scene World::CreateScene(std::string name) { return Scene(this, NewSceneRecord(std::move(name), "", -1)); }

bool World::UnloadScene(Scene scene) {
    SceneRecord* rec = FindScene(scene.Handle());
    if (!rec || !rec->loaded || rec->handle == _persistentScene || rec->handle == _templateScene) {
        LogError("Unloading a scene that is not loaded");
        return false;
    }
    int loadedCount = 0;
    // Scenes already marked for unloading are left out, so several requests in one frame cannot
    // remove them all. With A and B loaded, unloading A sees a count of 2 and passes; unloading B
    // then sees 1 and is refused.
    for (auto& r : _scenes)
        if (r.loaded && r.handle != _persistentScene && r.handle != _templateScene && !r.unloading) ++loadedCount;
    if (loadedCount <= 1) {
        LogError("Unloading the last loaded scene '{}' is not supported", rec->name);
        return false;
    }
    if (rec->unloading) return true;
    rec->unloading = true;
    _pendingUnloads.push_back(rec->handle);
    return true;
}

bool World::UnloadScene(std::string_view name) { return UnloadScene(GetSceneByName(name)); }

// A request made by a callback during this pass waits for the next frame's end. If a Single load
// removes that scene in between, the lookup finds no record and skips it.
void World::ProcessUnloads() {
    auto handles = std::move(_pendingUnloads);
    _pendingUnloads.clear();
    for (int h : handles)
        if (auto* r = FindScene(h)) UnloadNow(*r);
}

// Observers are told while the objects still exist, then the roots are destroyed. After the first
// callback `rec` may dangle, so only the copied handle is used from there on.
void World::UnloadNow(SceneRecord& rec) {
    const int handle = rec.handle;
    rec.unloading = true;  // objects made by the callbacks below go elsewhere
    SceneLoader::NotifyUnloading(*this, Scene(this, handle));
    auto roots = LiveRoots(*FindScene(handle));  // an observer may have made scenes (and moved rec)
    for (GameObject* go : roots) DestroyNow(*go);
    SceneRecord* r = FindScene(handle);  // callbacks may have made scenes
    // Cleared before the event, so listeners see IsLoaded() as false, yet the name and path can
    // still be read because the record is erased last.
    r->loaded = false;
    Scene scene(this, handle);
    sceneUnloaded.Raise(scene);
    if (_activeScene == handle) {
        // The first loaded scene left becomes active.
        for (auto& o : _scenes) {
            if (o.loaded && o.handle != _persistentScene && o.handle != _templateScene) {
                _activeScene = o.handle;
                // The loop must end right after this call, since a listener may add scenes and so
                // move the records it walks over.
                activeSceneChanged.Raise(scene, Scene(this, o.handle));
                break;
            }
        }
    }
    _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(), [&](const SceneRecord& s) { return s.handle == handle; }),
                  _scenes.end());
}

Scene World::GetActiveScene() const { return Scene(const_cast<World*>(this), _activeScene); }

// Choosing the scene that is already active succeeds without an event. Otherwise _activeScene
// changes before the event, so listeners that ask for the active scene get the new one.
bool World::SetActiveScene(Scene scene) {
    const SceneRecord* rec = FindScene(scene.Handle());
    if (!rec || !rec->loaded || rec->handle == _persistentScene || rec->handle == _templateScene) {
        LogError("SetActiveScene failed: the scene is not loaded");
        return false;
    }
    Scene old = GetActiveScene();
    if (old == scene) return true;
    _activeScene = rec->handle;
    activeSceneChanged.Raise(old, scene);
    return true;
}

// The persistent scene can be found by name, the template scene cannot. Among equal names the
// oldest record wins.
Scene World::GetSceneByName(std::string_view name) const {
    for (auto& r : _scenes)
        if (r.loaded && r.name == name && r.handle != _templateScene) return Scene(const_cast<World*>(this), r.handle);
    return {};
}

// Scenes without a build index store -1, so the check on `index` stops a request for -1 from
// matching one of them.
Scene World::GetSceneByBuildIndex(int index) const {
    for (auto& r : _scenes)
        if (r.loaded && r.buildIndex == index && index >= 0) return Scene(const_cast<World*>(this), r.handle);
    return {};
}

// A scene queued for unloading is still listed, because `loaded` stays set until UnloadNow.
std::vector<Scene> World::LoadedScenes() const {
    std::vector<Scene> out;
    for (auto& r : _scenes)
        if (r.loaded && r.handle != _persistentScene && r.handle != _templateScene)
            out.emplace_back(const_cast<World*>(this), r.handle);
    return out;
}

int World::SceneCountInBuild() const { return static_cast<int>(_content->BuildList().size()); }

std::string World::SceneNameByBuildIndex(int index) const {
    const auto& l = _content->BuildList();
    if (index < 0 || index >= static_cast<int>(l.size())) return {};
    return l[static_cast<std::size_t>(index)].name;
}

Scene World::PersistentScene() const { return Scene(const_cast<World*>(this), _persistentScene); }
Scene World::TemplateScene() const { return Scene(const_cast<World*>(this), _templateScene); }

// ---- Scene ----

namespace {
// Name() and Path() return references, so the empty result needs an object that outlives the call.
const std::string kEmpty;
}

bool Scene::IsValid() const { return _world && _world->FindScene(_handle); }
bool Scene::IsLoaded() const {
    auto* r = _world ? _world->FindScene(_handle) : nullptr;
    return r && r->loaded;
}
// The reference points into the scene's record; copy the string if it must outlive a scene change.
const std::string& Scene::Name() const {
    auto* r = _world ? _world->FindScene(_handle) : nullptr;
    return r ? r->name : kEmpty;
}
const std::string& Scene::Path() const {
    auto* r = _world ? _world->FindScene(_handle) : nullptr;
    return r ? r->path : kEmpty;
}
int Scene::BuildIndex() const {
    auto* r = _world ? _world->FindScene(_handle) : nullptr;
    return r ? r->buildIndex : -1;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* r = _world ? _world->FindScene(_handle) : nullptr;
    return r ? World::LiveRoots(*r) : std::vector<GameObject*>{};
}

}  // namespace engine
