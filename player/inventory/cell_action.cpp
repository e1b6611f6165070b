/*
 * Ties a grid slot to the stack view it holds and passes presses on the slot to its grid.
 * SetResource fits the view into the slot and names the slot its owner, then SetActiveCell shows
 * or hides the view according to IsActive.
 */
#include "player/inventory/cell_action.hpp"

#include "cars/inventory/view_inventory.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "player/inventory/interactive_cell.hpp"

namespace game::Inventory {

InteractiveCell* CellAction::Resource() const { return _resource.Get(); }

void CellAction::SetResource(InteractiveCell* value) {
    _resource = value;
    if (value) {
        engine::GameObject& go = value->GetGameObject();
        engine::RectTransform* rt = go.ReplaceTransform<engine::RectTransform>();
        rt->SetParent(Rect(), false);
        rt->SetLocalScale(glm::vec3(1.f));
        rt->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        // Anchors on opposite corners with a zero size delta give the view the slot's exact size,
        // also after the slot is resized.
        rt->SetAnchorMin({0.f, 0.f});
        rt->SetAnchorMax({1.f, 1.f});
        rt->SetAnchoredPosition({0.f, 0.f});
        rt->SetSizeDelta({0.f, 0.f});
        value->OwnerCell = this;
    }
    SetActiveCell();
}

void CellAction::SetActiveCell() {
    if (InteractiveCell* view = Resource()) view->GetGameObject().SetActive(IsActive());
}

bool CellAction::IsActive() const {
    const InteractiveCell* view = Resource();
    // An empty name alone marks a view as holding nothing; the count is not consulted.
    return view && !view->Name.empty();
}

engine::RectTransform* CellAction::Rect() const {
    return GetGameObject().ReplaceTransform<engine::RectTransform>();
}

void CellAction::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    if (ViewInventory* grid = _view.Get()) grid->IsolationCheck(ID);
}

void CellAction::Describe(engine::TypeBuilder<CellAction>& t) {
    t.Field("_resource", &CellAction::_resource);
    t.Field("ID", &CellAction::ID);
    t.Field("indexList", &CellAction::indexList);
    t.Field("_view", &CellAction::_view);
}

}  // namespace game::Inventory
