/*
 * Clones one template view under a slot, makes it the slot's resource and prepares it on the
 * canvas. One path then dresses the clone from the catalogue, the other leaves it undressed and
 * gives the slot a new role. Both share the same copying step and return null when it yields no
 * view.
 */
#include "player/inventory/factory_cell.hpp"

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/container_view_resource.hpp"
#include "player/inventory/interactive_cell.hpp"

namespace game::Inventory {

namespace {
engine::ResettableStatic<engine::Handle<FactoryCell>> gInstance;
}

FactoryCell* FactoryCell::Instance() { return gInstance->Get(); }

void FactoryCell::Awake() { *gInstance = this; }

InteractiveCell* FactoryCell::Copy(CellAction* owner) {
    InteractiveCell* source = cell.Get();
    if (!source) {
        engine::LogError("[FactoryCell] no stack-view template is set");
        return nullptr;
    }
    // Without an owner the copy gets no parent, and the callers skip the slot link.
    engine::Transform* under = owner ? &owner->GetTransform() : nullptr;
    engine::GameObject* copy = GetWorld().Instantiate(source->GetGameObject(), under, false);
    return copy ? copy->GetComponent<InteractiveCell>() : nullptr;
}

InteractiveCell* FactoryCell::Create(engine::Canvas* canvas, CellAction* owner, std::string_view nameResource) {
    InteractiveCell* view = Copy(owner);
    if (!view) return nullptr;
    if (owner) owner->SetResource(view);
    view->CreateDef(canvas, owner);
    // The shared pointer has to outlive the SetView call below, because item points into the
    // catalogue's map.
    auto catalogue = ContainerViewResource::Load(GetWorld(), viewResource);
    const ViewItem* item = catalogue ? catalogue->Find(nameResource) : nullptr;
    if (!item) {
        engine::LogError("[FactoryCell] the catalogue '{}' has no view for '{}'", viewResource, nameResource);
        // The view is already the owner's resource by now, so it is returned undressed, not
        // dropped.
        return view;
    }
    view->SetView(*item, nameResource);
    return view;
}

InteractiveCell* FactoryCell::Create_WithID(engine::Canvas* canvas, CellAction* owner, std::string_view SaveID) {
    InteractiveCell* view = Copy(owner);
    if (!view) return nullptr;
    view->CreateDef(canvas, owner);
    if (owner) {
        owner->SetResource(view);
        owner->indexList = std::string(SaveID);
    }
    return view;
}

void FactoryCell::Describe(engine::TypeBuilder<FactoryCell>& t) {
    t.Field("viewResource", &FactoryCell::viewResource);
    t.Field("cell", &FactoryCell::cell);
}

}  // namespace game::Inventory
