#pragma once
// Hands the parts catalogue set in its scene to CarDetailsProvider.
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class InventoryManager final : public engine::Component {
public:
    /// Resource name of the scene's parts catalogue.
    std::string carDetailsConfig;

    void Awake() override;

    static void Describe(engine::TypeBuilder<InventoryManager>& t) {
        t.Field("carDetailsConfig", &InventoryManager::carDetailsConfig);
    }
};

}  // namespace game
