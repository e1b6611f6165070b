#pragma once
// Showing and hiding a scene object by one call, as the reward-container
// screens and the achievement screen do with their panels.
namespace engine {
class GameObject;
}

namespace game {

class ContainerGameObjectExtenstion {
public:
    /// Makes the object active; nothing for none.
    static void Show(engine::GameObject* value);
    /// Makes the object inactive; nothing for none.
    static void Hide(engine::GameObject* value);
};

}  // namespace game
