#pragma once
// Searches of the loaded scenes (and the persistent scene) for active components.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace game {

class SceneSearchUtility {
public:
    /// Active, enabled components whose class name without namespace is exactly
    /// `scriptName`, in the order the world lists its objects.
    static std::vector<engine::Component*> FindAllByScriptName(std::string_view scriptName);
    static bool HasAnyByScriptName(std::string_view scriptName);

    template <typename T>
    static std::vector<T*> FindAllComponents() {
        engine::World* world = engine::World::Current();
        return world ? world->FindObjectsOfType<T>() : std::vector<T*>{};
    }
    template <typename T>
    static bool HasAnyComponent() {
        engine::World* world = engine::World::Current();
        return world && world->FindObjectOfType<T>() != nullptr;
    }
};

}  // namespace game
