#include "frame/scene_flow/adaptive_scene_controller.hpp"

#include <algorithm>
#include <utility>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"

namespace game {
AdaptiveSceneController* AdaptiveSceneController::GetOrCreate() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("AdaptiveSceneController: no live world to open scenes in");
        return nullptr;
    }
    if (AdaptiveSceneController* live = InstanceIn(*world)) return live;
    // Awake makes it the instance and moves it into the persistent scene.
    return world->CreateObject("AdaptiveSceneController")->AddComponent<AdaptiveSceneController>();
}

void AdaptiveSceneController::Awake() {
    // A later scene's copy destroys itself: the first controller keeps serving.
    if (!ClaimInstance()) return;
    engine::World& world = GetWorld();
    _sceneLoaded = world.sceneLoaded.Subscribe(this, &AdaptiveSceneController::OnWorldSceneLoaded);
    _sceneUnloaded = world.sceneUnloaded.Subscribe(this, &AdaptiveSceneController::OnWorldSceneUnloaded);
}

void AdaptiveSceneController::OnDestroy() {
    _sceneLoaded.Reset();
    _sceneUnloaded.Reset();
}

bool AdaptiveSceneController::LoadAdaptiveScene(std::string_view sceneName, SendAddScene data, bool tuning,
                                                LoadedCallback callback) {
    return Open(sceneName, std::move(data), tuning, std::move(callback), _dataOnMainScene);
}

bool AdaptiveSceneController::LoadTuningScene(std::string_view sceneName, SendAddScene data, bool tuning,
                                              LoadedCallback callback) {
    return Open(sceneName, std::move(data), tuning, std::move(callback), _tuningOnMainScene);
}

bool AdaptiveSceneController::Open(std::string_view sceneName, SendAddScene data, bool tuning, LoadedCallback callback,
                                   std::optional<SendAddScene>& slot) {
    if (IsOpen()) {
        engine::LogWarning("Адаптивная сцена уже открыта.");
        return false;
    }
    // Asked first: an unknown name must not leave the controller open for the rest of the run.
    if (!GetWorld().LoadScene(sceneName, engine::LoadSceneMode::Additive)) {
        engine::LogWarning("Additive scene '{}' was not opened: the engine does not know it", sceneName);
        return false;
    }
    ++_opening;
    _currentName = std::string(sceneName);
    _openScene = {};
    _awaiting.push_back({_currentName, _opening});
    slot = data;
    _isTuning = tuning;
    StartCoroutine(WatchArrival(_opening));

    OnSceneLoaded.Raise(data);
    // Called for this opening only: callbacks of earlier openings must not run again.
    if (callback) callback(data);
    return true;
}

bool AdaptiveSceneController::CloseAdaptiveScene(SceneResult result, ClosedCallback callback) {
    return Close(result, callback, false);
}

bool AdaptiveSceneController::CloseTuningScene(SceneResult result, ClosedCallback callback) {
    return Close(result, callback, true);
}

bool AdaptiveSceneController::Close(SceneResult result, const ClosedCallback& callback, bool tuningClose) {
    if (!IsOpen()) {
        engine::LogWarning("Нет открытой адаптивной сцены.");
        return false;
    }
    if (_closing) {
        // A close listener closing again: one close raises one round of news.
        engine::LogWarning("Additive scene '{}' is already closing", _currentName);
        return false;
    }
    _closing = true;
    OnSceneClosing.Raise(result);
    OnSceneClosed.Raise(result);
    if (callback) callback(result);
    if (tuningClose) CloseTuningSceneAction.Raise(result);
    _closing = false;

    // A scene closed before it arrived is unloaded as it arrives (OnWorldSceneLoaded).
    if (_openScene.IsLoaded()) GetWorld().UnloadScene(_openScene);
    _currentName.clear();
    _openScene = {};
    return true;
}

void AdaptiveSceneController::Abandon() {
    _currentName.clear();
    _openScene = {};
}

void AdaptiveSceneController::OnWorldSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) {
    if (mode == engine::LoadSceneMode::Single) {
        // A single load removes every scene but the persistent one. An opening still
        // awaiting its scene was asked after this load and arrives on top of it.
        const bool arrived = _openScene.Handle() != 0;
        if (IsOpen() && arrived && !_openScene.IsLoaded()) {
            engine::LogWarning("Additive scene '{}' went with a single scene load; closed without a result",
                               _currentName);
            Abandon();
        }
        return;
    }
    auto it =
        std::find_if(_awaiting.begin(), _awaiting.end(), [&](const Arrival& a) { return a.name == scene.Name(); });
    if (it == _awaiting.end()) return;
    const std::uint64_t opening = it->opening;
    _awaiting.erase(it);
    if (IsOpen() && opening == _opening) {
        _openScene = scene;
        return;
    }
    engine::LogInfo("Additive scene '{}' was closed before it finished loading; unloading it", scene.Name());
    GetWorld().UnloadScene(scene);
}

void AdaptiveSceneController::OnWorldSceneUnloaded(engine::Scene scene) {
    if (!IsOpen() || !(scene == _openScene)) return;
    engine::LogWarning("Additive scene '{}' was unloaded without being closed; closed without a result", _currentName);
    Abandon();
}

engine::Routine AdaptiveSceneController::WatchArrival(std::uint64_t opening) {
    // Loads complete at the start of the next frame, before routines resume.
    co_await engine::NextFrame();
    auto it = std::find_if(_awaiting.begin(), _awaiting.end(), [&](const Arrival& a) { return a.opening == opening; });
    if (it == _awaiting.end()) co_return;
    const std::string name = it->name;
    _awaiting.erase(it);
    if (IsOpen() && opening == _opening) {
        engine::LogError("Additive scene '{}' did not load; the controller is closed again", name);
        Abandon();
    }
}

}  // namespace game
