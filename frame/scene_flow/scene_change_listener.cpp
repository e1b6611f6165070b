/*
 * Writes a log line for each change of the active scene and each scene load, by subscribing to two
 * world events. OnEnable and OnDisable mirror each other: every Add has a Remove with the same
 * object and method, so a disabled listener stays silent.
 */
#include "frame/scene_flow/scene_change_listener.hpp"

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"

namespace game {

void SceneChangeListener::OnEnable() {
    GetWorld().activeSceneChanged.Add(this, &SceneChangeListener::OnActiveSceneChanged);
    GetWorld().sceneLoaded.Add(this, &SceneChangeListener::OnSceneLoaded);
}

void SceneChangeListener::OnDisable() {
    GetWorld().activeSceneChanged.Remove(this, &SceneChangeListener::OnActiveSceneChanged);
    GetWorld().sceneLoaded.Remove(this, &SceneChangeListener::OnSceneLoaded);
}

void SceneChangeListener::OnActiveSceneChanged(engine::Scene oldScene, engine::Scene newScene) {
    engine::LogInfo("Сцена изменилась: {} → {}", oldScene.Name(), newScene.Name());
}

void SceneChangeListener::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) {
    engine::LogInfo("Сцена загружена: {} (mode {})", scene.Name(),
                    mode == engine::LoadSceneMode::Additive ? "Additive" : "Single");
}

}  // namespace game
