#pragma once
// A desktop testing aid: Y keeps the scene's dynamic objects under its own key
// of the world-save file, U replaces them with what was kept. Acts only with
// the developer setting on.
#include <string>

#include "engine/core/component.hpp"
#include "engine/input/key.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class DynamicSceneSaver final : public engine::Component {
public:
    std::string saveKey = "dynamic_scene";
    engine::Key saveKeycode = engine::Key::Y;
    engine::Key loadKeycode = engine::Key::U;

    void Update() override;
    /// Returns the number of objects kept, or -1 without a world save in the scene.
    int SaveScene();
    /// Returns the number of objects made, or -1 when nothing was kept.
    int LoadScene();

    static void Describe(engine::TypeBuilder<DynamicSceneSaver>& t) {
        t.Field("saveKey", &DynamicSceneSaver::saveKey);
        t.Field("saveKeycode", &DynamicSceneSaver::saveKeycode);
        t.Field("loadKeycode", &DynamicSceneSaver::loadKeycode);
    }
};

}  // namespace game
