/*
 * Moves a marker rectangle over a grid, either at once when the grid's ScrollView event announces
 * a slot, or in steps through the MoveTo coroutine. Start subscribes to the event and OnDestroy
 * undoes that and stops a running move.
 */
#include "player/inventory/cell_isolation.hpp"

#include <glm/geometric.hpp>

#include "cars/inventory/view_inventory.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "player/inventory/cell_action.hpp"

namespace game::Inventory {

namespace {
constexpr float kArrived = 0.0001f;
}

void CellIsolation::Start() {
    if (ViewInventory* grid = inventory.Get()) {
        grid->ScrollView.Add(this, &CellIsolation::OnScrollView);
        _listening = true;
    }
}

void CellIsolation::OnDestroy() {
    _move.Cancel();
    if (ViewInventory* grid = inventory.Get(); grid && _listening) grid->ScrollView.Remove(this, &CellIsolation::OnScrollView);
}

void CellIsolation::OnScrollView(CellAction* cell) {
    if (!cell) return;
    auto* own = GetGameObject().ReplaceTransform<engine::RectTransform>();
    // Copying the anchored position lines the two up only if both rectangles share the same parent
    // space and anchors.
    own->SetAnchoredPosition(cell->Rect()->AnchoredPosition());
}

void CellIsolation::SetPosAsync(glm::vec2 target) {
    _move.Cancel();
    // The old coroutine keeps the cancelled token, so the new move needs a fresh source.
    _move = engine::CancellationTokenSource();
    StartCoroutine(MoveTo(target, _move.Token()));
}

engine::Routine CellIsolation::MoveTo(glm::vec2 target, engine::CancellationToken token) {
    auto* own = GetGameObject().ReplaceTransform<engine::RectTransform>();
    while (!token.IsCancellationRequested()) {
        const glm::vec2 at = own->AnchoredPosition();
        const glm::vec2 left = target - at;
        const float distance = glm::length(left);
        if (distance < kArrived) {
            own->SetAnchoredPosition(target);
            co_return;
        }
        // With speed 20 and 100 to go, the steps end at 20, 40, 60, 80 and 100; the last lands
        // exactly because the 20 left does not exceed speed. The arrival check above keeps a zero
        // length out of the division.
        own->SetAnchoredPosition(distance <= speed ? target : at + left / distance * speed);
        co_await engine::NextFrame(token);
    }
}

void CellIsolation::Describe(engine::TypeBuilder<CellIsolation>& t) {
    t.Field("inventory", &CellIsolation::inventory);
    t.Field("speed", &CellIsolation::speed);
}

}  // namespace game::Inventory
