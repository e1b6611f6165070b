#pragma once
// The marking every car the player gets at run time needs for the world save:
// a persistent id and the index of its template in the scene's world-save
// template list. The dealership, the container prizes and the car park call
// it on the car they made; the world save relies on this marking alone.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

/// Gives `car` a UniqueID (`id`, or a fresh GUID when empty) and a DynamicInstance with the
/// index of `carTemplate` in the prefabList of its scene's UnifiedSaveLoadManager. Without a
/// manager, with an empty list or a template not in it, a warning is logged, the car keeps
/// its id but gets no DynamicInstance (it is not made again at the next start) and the
/// result is false.
bool MarkSpawnedCarForSaving(engine::GameObject& car, const engine::GameObject* carTemplate, std::string id = {});

}  // namespace game
