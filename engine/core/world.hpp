#pragma once
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world_system.hpp"
#include "engine/event/event.hpp"
#include "engine/input/input_system.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/routine/scheduler.hpp"

namespace engine {

class PrefStore;
class Content;

struct WorldOptions {
    /// content/ folder (build list, scenes, templates, assets). Empty: no content.
    std::filesystem::path contentDir;
    /// The preference store; null gives an in-memory store.
    std::unique_ptr<PrefStore> prefs;
    /// Folder for the game's own files (JSON files, world saves).
    std::filesystem::path dataDir;
};

/// The engine instance: owns every object, the scenes, the frame loop, time,
/// routines and the platform services. Game code reaches it through any
/// component (GetWorld()) or, in static services, through World::Current().
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The most recently made world that is still alive (the game has one).
    static World* Current();

    // ---- objects ----
    /// A new active object at the root of the active scene (or of `scene`).
    GameObject* CreateObject(std::string name = "GameObject");
    GameObject* CreateObject(std::string name, Scene scene);
    /// Deep copy of `original` and its children with their component fields; named
    /// original's name + "(Clone)". References inside the copied tree point to the copies.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    /// Takes effect at the end of the frame (or after `delaySeconds` of game time).
    void Destroy(Object* object, float delaySeconds = 0.f);
    /// Moves a root object (a child's root is moved) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // ---- finds (loaded scenes and the persistent scene; never templates) ----
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Active objects only; a path "A/B" looks below root A.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// Every object of the loaded scenes and the persistent scene, depth-first.
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;

    // ---- scenes ----
    /// Queues a load; it completes at the start of the next frame. Unknown names and
    /// indices are a logged error and return false.
    bool LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Objects go after the end-of-frame routines of the frame that asked.
    bool UnloadScene(Scene scene);
    bool UnloadScene(std::string_view name);
    Scene GetActiveScene() const;
    bool SetActiveScene(Scene scene);
    Scene GetSceneByName(std::string_view name) const;
    Scene GetSceneByBuildIndex(int index) const;
    std::vector<Scene> LoadedScenes() const;
    int SceneCountInBuild() const;
    std::string SceneNameByBuildIndex(int index) const;
    /// Makes a scene directly from file text (tests, tools); loads at once.
    Scene LoadSceneFromText(std::string_view text, std::string name, LoadSceneMode mode = LoadSceneMode::Additive);
    Scene CreateScene(std::string name);
    Scene PersistentScene() const;
    Scene TemplateScene() const;

    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;

    // ---- frame ----
    /// Runs one frame of `deltaSeconds` real time (scaled by timeScale for game time).
    void Frame(double deltaSeconds);
    /// Frames of equal length; tests and the headless runner use these.
    void Advance(double seconds, double frameSeconds = 1.0 / 60.0);
    void RunFrames(int count, double frameSeconds = 1.0 / 60.0);
    TimeState& Time() { return _time; }
    const TimeState& Time() const { return _time; }
    Scheduler& Routines() { return _scheduler; }

    // ---- application ----
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    /// Quit callbacks, then the store is saved. The world stays usable for inspection.
    void ApplicationQuit();
    bool QuitRequested() const { return _quitRequested; }
    /// Game code asks the application to quit; the runner stops after this frame.
    void RequestQuit() { _quitRequested = true; }

    // ---- services ----
    PrefStore& Prefs() { return *_prefs; }
    /// Key, mouse and touch state of this frame; the front end (or a test) feeds it.
    InputSystem& Input() { return _input; }
    Content& GetContent() { return *_content; }
    const std::filesystem::path& DataDir() const { return _dataDir; }
    /// May be called mid-frame (services install themselves on first use); the new
    /// system takes part from the next phase on.
    template <typename T>
    T& AddSystem(std::unique_ptr<T> system);
    template <typename T>
    T* GetSystem() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneLoader;
    friend class SceneBuilder;
    friend Object* handle_detail::Resolve(std::uint32_t, std::uint32_t, std::uint32_t);
    friend handle_detail::Key handle_detail::KeyOf(const Object*);

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
        std::unique_ptr<GameObject> owned;  // set for game objects; components live in theirs
    };
    struct SceneRecord {
        int handle = 0;
        std::string name;
        std::string path;
        int buildIndex = -1;
        bool loaded = false;
        bool unloading = false;
        /// In order; a removed root leaves a null hole (each root knows its
        /// index), squeezed out once holes are half the list, so removal is
        /// constant time and the order stays as it was.
        std::vector<GameObject*> roots;
        std::size_t rootHoles = 0;
    };
    struct PendingLoad {
        std::string path;
        std::string name;
        int buildIndex = -1;
        LoadSceneMode mode;
    };
    struct DelayedDestroy {
        Handle<Object> target;
        double at;
    };
    enum ListKind { kFixedList = 0, kUpdateList = 1, kLateList = 2 };

    void Register(Object& o);
    void Unregister(Object& o);
    /// `next` takes over `old`'s slot, so handles to `old` now resolve to `next`.
    void TakeOverSlot(Object& old, Object& next);
    SceneRecord* FindScene(int handle);
    const SceneRecord* FindScene(int handle) const;
    GameObject* NewObject(std::string name, int sceneHandle, bool isTemplate);
    void AddRoot(GameObject& go);
    void RemoveRoot(GameObject& go);
    static void CompactRoots(SceneRecord& rec);
    /// The roots without holes, in order.
    static std::vector<GameObject*> LiveRoots(const SceneRecord& rec);
    void SetSceneRecursive(GameObject& go, int scene);

    // lifecycle
    void RefreshActive(GameObject& go, bool parentActive);
    void ActivateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    /// `go` or one of its children is in the middle of its OnDisable calls.
    bool IsBeingDeactivated(const GameObject& go) const;
    void AwakeComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RunList(ListKind kind, void (Component::*fn)());
    void CompactLists();
    void RunPendingStarts();
    /// `parentGoing`: the parent is being destroyed too, so the child need not
    /// leave its parent's list (the parent drops the whole list).
    void DestroyNow(GameObject& go, bool parentGoing = false);
    void DestroyComponentNow(Component& c);
    void FlushDestroys();
    void CallOnAll(const std::function<void(Component&)>& fn);

    // scenes
    void ProcessPendingLoads();
    void ProcessUnloads();
    void UnloadNow(SceneRecord& rec);
    int NewSceneRecord(std::string name, std::string path, int buildIndex);
    std::optional<PendingLoad> ResolveSceneRequest(std::string_view nameOrPath, LoadSceneMode mode) const;

    std::uint32_t _serial = 0;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<SceneRecord> _scenes;
    int _nextSceneHandle = 1;
    int _persistentScene = 0;
    int _templateScene = 0;
    int _activeScene = 0;
    std::vector<PendingLoad> _pendingLoads;
    std::vector<int> _pendingUnloads;

    std::vector<Component*> _lists[3];
    bool _listsDirty = false;
    std::vector<GameObject*> _deactivating;  // objects whose OnDisable calls are running, outermost first
    std::vector<Handle<Component>> _pendingStarts;
    std::vector<Handle<Object>> _pendingDestroys;
    std::vector<DelayedDestroy> _delayedDestroys;

    TimeState _time;
    double _fixedAccumulator = 0;
    Scheduler _scheduler;
    std::vector<std::unique_ptr<WorldSystem>> _systems;
    InputSystem _input;
    std::unique_ptr<PrefStore> _prefs;
    std::unique_ptr<Content> _content;
    std::filesystem::path _dataDir;
    bool _quitRequested = false;
    bool _quitDone = false;
    bool _tearingDown = false;
};

// ---- templates ----

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
            if (found) return;
            if (!includeInactive && !go.ActiveInHierarchy()) return;
            for (const auto& c : go.Components()) {
                if (!includeInactive && !c->IsActiveAndEnabled() && c->IsBehaviour()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    return;
                }
            }
        },
        includeInactive);
    return found;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& go) {
            if (!includeInactive && !go.ActiveInHierarchy()) return;
            for (const auto& c : go.Components()) {
                if (!includeInactive && !c->IsActiveAndEnabled() && c->IsBehaviour()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
        },
        includeInactive);
    return out;
}

template <typename T>
T& World::AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    _systems.push_back(std::move(system));
    return ref;
}

template <typename T>
T* World::GetSystem() const {
    for (const auto& s : _systems)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

}  // namespace engine
