/*
 * Switches a scene object's own active flag and accepts null, so callers need no check.
 */
#include "trade/containers/container_game_object_extenstion.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void ContainerGameObjectExtenstion::Show(engine::GameObject* value) {
    if (value) value->SetActive(true);
}

void ContainerGameObjectExtenstion::Hide(engine::GameObject* value) {
    if (value) value->SetActive(false);
}

}  // namespace game
