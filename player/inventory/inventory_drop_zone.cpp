/*
 * Turns a stack dropped on the zone into one physical object in the world. OnDrop marks the drag
 * as handled, lets Throw create and push the object, and only on success takes a unit and tells
 * the hotbar. That order keeps a failed throw from costing anything.
 */
#include "player/inventory/inventory_drop_zone.hpp"

#include <glm/geometric.hpp>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "player/inventory/container_view_resource.hpp"
#include "player/inventory/interactive_cell.hpp"
#include "player/inventory/inventory_links.hpp"

namespace game {

namespace {
constexpr float kShortestThrow = 0.00001f;
}

void InventoryDropZone::OnDrop(engine::PointerEventData& eventData) {
    engine::GameObject* dragged = eventData.pointerDrag.Get();
    auto* cell = dragged ? dragged->GetComponent<Inventory::InteractiveCell>() : nullptr;
    // Drags of other objects and of empty views are ignored and left unmarked.
    if (!cell || cell->Name.empty()) return;

    // Whatever happens here, the end of this drag must not place the stack anywhere else.
    cell->MarkDropHandled();
    if (!Throw(cell->Name)) {
        // Nothing appeared in the world, so nothing leaves the stack.
        cell->HideDragImage();
        return;
    }
    // One object stands for one unit: the rest of the stack stays in its slot.
    cell->TakeOneUnit();
    engine::LogInfo(" cell.Clear() = {}", cell->Name);
    // Comes after TakeOneUnit, because the hotbar checks whether the view is now empty.
    if (auto* hotbar = Inventory::Link<Inventory::IHotbarLink>::Get()) hotbar->OnStackThrown(*cell);
}

engine::GameObject* InventoryDropZone::Throw(const std::string& key) {
    auto catalogue = Inventory::ContainerViewResource::Load(GetWorld(), _viewResources);
    const Inventory::ViewItem* view = catalogue ? catalogue->Find(key) : nullptr;
    engine::GameObject* original = nullptr;
    // Only the first template is thrown, even when the item lists several.
    if (view && !view->prefab.empty()) original = GetWorld().GetContent().LoadTemplate(view->prefab.front());
    if (!original) {
        engine::LogWarning("[DropZone] Нет префаба для ключа «{}»", key);
        return nullptr;
    }
    engine::Transform* player = _playerTransform.Get();
    if (!player) {
        engine::LogError("[DropZone] no player transform is set; '{}' is not thrown", key);
        return nullptr;
    }
    const glm::vec3 forward = player->Forward();
    // One unit ahead and half a unit down: a player at (0, 2, 0) facing (0, 0, 1) gives (0, 1.5,
    // 1).
    const glm::vec3 at = player->Position() + forward + 0.5f * glm::vec3(0.f, -1.f, 0.f);
    engine::GameObject* thrown = GetWorld().Instantiate(*original, at, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!thrown) return nullptr;
    if (auto* body = thrown->GetComponent<engine::Rigidbody>()) {
        // A kinematic body would ignore the impulse.
        body->SetIsKinematic(false);
        const glm::vec3 direction = forward + glm::vec3(0.f, 1.f, 0.f);
        // A level forward (0, 0, 1) gives (0, 1, 1), a 45 degree throw. Looking straight down
        // cancels to zero, which cannot be normalised, so the object just falls.
        if (glm::length(direction) >= kShortestThrow)
            body->AddForce(glm::normalize(direction) * _throwForce, engine::ForceMode::Impulse);
    }
    return thrown;
}

void InventoryDropZone::Describe(engine::TypeBuilder<InventoryDropZone>& t) {
    t.Field("_viewResources", &InventoryDropZone::_viewResources);
    t.Field("_playerTransform", &InventoryDropZone::_playerTransform);
    t.Field("_throwForce", &InventoryDropZone::_throwForce);
}

}  // namespace game
