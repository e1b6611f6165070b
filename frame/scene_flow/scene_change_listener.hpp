#pragma once
// Logs every scene change and scene load while it is enabled.
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class SceneChangeListener final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<SceneChangeListener>&) {}

private:
    void OnActiveSceneChanged(engine::Scene oldScene, engine::Scene newScene);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
};

}  // namespace game
