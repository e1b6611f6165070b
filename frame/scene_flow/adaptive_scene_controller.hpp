#pragma once
// Opens the repair or tuning scene on top of the garage world, hands it the
// opener's record, and hands the scene's result back when it closes. At most
// one such scene is open at a time. One persistent controller per run.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/event/event.hpp"
#include "frame/bases/persistent_instance.hpp"
#include "frame/scene_flow/send_add_scene.hpp"

namespace game {

class AdaptiveSceneController final : public PersistentInstance<AdaptiveSceneController> {
public:
    /// Whether the work in the scene was finished (the repair scene: the car is
    /// done); none when the closer had no result to give.
    using SceneResult = std::optional<bool>;
    using LoadedCallback = std::function<void(const SendAddScene&)>;
    using ClosedCallback = std::function<void(SceneResult)>;

    // Instance(): the live controller of the current world, or null. Use it to unsubscribe.
    /// The live controller, made in the persistent scene of World::Current() on
    /// first use; null (logged) only when no world is alive. Not from OnDestroy.
    static AdaptiveSceneController* GetOrCreate();

    /// Opens `sceneName` additively (it arrives next frame) with `data` as
    /// DataOnMainScene, raises OnSceneLoaded and then `callback`, once, both before
    /// the new scene's components exist. Refused (logged, nothing changes, no
    /// callback) while a scene is open or when the engine does not know the name.
    bool LoadAdaptiveScene(std::string_view sceneName, SendAddScene data, bool tuning, LoadedCallback callback = {});
    /// The same with `data` as TuningOnMainScene.
    bool LoadTuningScene(std::string_view sceneName, SendAddScene data, bool tuning, LoadedCallback callback = {});
    /// Raises OnSceneClosed(result), then `callback` once, then asks the engine to
    /// unload the scene (end of this frame) and is closed at once, so a new opening
    /// is accepted in this frame. Refused (logged) when nothing is open.
    bool CloseAdaptiveScene(SceneResult result, ClosedCallback callback = {});
    /// The same, and CloseTuningSceneAction(result) after the callback, before the unload.
    bool CloseTuningScene(SceneResult result, ClosedCallback callback = {});

    /// Name of the open scene; empty when none is open.
    const std::string& CurrentAdaptiveSceneName() const { return _currentName; }
    bool IsOpen() const { return !_currentName.empty(); }
    /// The record of the last LoadAdaptiveScene / LoadTuningScene; kept after a close.
    const std::optional<SendAddScene>& DataOnMainScene() const { return _dataOnMainScene; }
    const std::optional<SendAddScene>& TuningOnMainScene() const { return _tuningOnMainScene; }
    void SetDataOnMainScene(std::optional<SendAddScene> data) { _dataOnMainScene = std::move(data); }
    void SetTuningOnMainScene(std::optional<SendAddScene> data) { _tuningOnMainScene = std::move(data); }
    /// The tuning flag of the last opening.
    bool IsTuning() const { return _isTuning; }

    /// Raised by every accepted opening, with its record.
    engine::Event<const SendAddScene&> OnSceneLoaded;
    /// Raised by every close before OnSceneClosed: the closing scene writes here
    /// what the listeners of the close read (the repair scene its part states).
    engine::Event<SceneResult> OnSceneClosing;
    /// Raised by every close, before the scene goes.
    engine::Event<SceneResult> OnSceneClosed;
    /// Raised by CloseTuningScene only, after OnSceneClosed, with the same result.
    engine::Event<SceneResult> CloseTuningSceneAction;

    void Awake() override;
    void OnDestroy() override;

private:
    /// A requested load that has not arrived yet, matched to arrivals by name in request order.
    struct Arrival {
        std::string name;
        std::uint64_t opening = 0;
    };

    bool Open(std::string_view sceneName, SendAddScene data, bool tuning, LoadedCallback callback,
              std::optional<SendAddScene>& slot);
    bool Close(SceneResult result, const ClosedCallback& callback, bool tuningClose);
    /// Back to closed without raising anything: the scene is gone or never came.
    void Abandon();
    void OnWorldSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void OnWorldSceneUnloaded(engine::Scene scene);
    engine::Routine WatchArrival(std::uint64_t opening);

    std::string _currentName;
    /// Serial of the current (or last) opening.
    std::uint64_t _opening = 0;
    /// The open scene once it has arrived; invalid before.
    engine::Scene _openScene;
    std::vector<Arrival> _awaiting;
    bool _closing = false;
    engine::Subscription _sceneLoaded;
    engine::Subscription _sceneUnloaded;
    std::optional<SendAddScene> _dataOnMainScene;
    std::optional<SendAddScene> _tuningOnMainScene;
    bool _isTuning = false;
};

}  // namespace game
