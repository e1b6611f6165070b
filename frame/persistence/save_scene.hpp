#pragma once
// Names the scene's world save: the world-save file and the deleted-object
// list of a scene are kept under this key (the scene's name when unset).
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class SaveScene final : public engine::Component {
public:
    std::string _sceneKey;

    static void Describe(engine::TypeBuilder<SaveScene>& t) { t.Field("_sceneKey", &SaveScene::_sceneKey); }
};

}  // namespace game
