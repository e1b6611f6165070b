/*
 * Lays out the order board from a pool of cards. Show returns the active cards to the pool, then
 * takes one per accepted order and fills the remaining places with offers from the catalogue at
 * the player's level. GetFree reuses a pooled card or copies the template, and forwards the card's
 * button presses to the board's Accept and Reject events. Bind has to supply the list, catalogue
 * and level before any orders can appear.
 */
#include "orders/board/ui_orders.hpp"

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "frame/wallet/level.hpp"
#include "orders/board/orders_model.hpp"

namespace game {

void UIOrders::Describe(engine::TypeBuilder<UIOrders>& t) {
    t.Field("cellPrefab", &UIOrders::cellPrefab);
    t.Field("parent", &UIOrders::parent);
    t.Field("CloseView", &UIOrders::CloseView);
}

void UIOrders::Inject(engine::DiContainer& container) {
    Bind(container.Resolve<ActiveOrders>(), container.Resolve<OrdersModel>(), container.Resolve<Level>());
}

void UIOrders::Bind(ActiveOrders* orders, OrdersModel* model, Level* level) {
    _orders = orders;
    _model = model;
    _level = engine::Handle<Level>(level);
}

// Rebuilds with the last count that Show took while the board was active.
void UIOrders::OnEnable() {
    RecycleActiveCells();
    Show(_generateIndex);
}

void UIOrders::OnDisable() {
    if (!_cellsActive.empty()) RecycleActiveCells();
}

void UIOrders::Show(int countGenerate) {
    // Returning before the count is stored means a call on an inactive board changes nothing, not
    // even what OnEnable shows later.
    if (!GetGameObject().ActiveInHierarchy()) return;
    RecycleActiveCells();
    _generateIndex = countGenerate;
    int accepted = 0;
    if (_orders) {
        for (const auto& order : _orders->Orders) {
            UIOrderCell* cell = GetFree();
            if (!cell) return;
            cell->SetOrder(order);
            cell->SetButtons(false, true);
            ++accepted;
        }
    }
    Level* level = _level.Get();
    if (!_model || !level) return;
    // Accepted orders use up places first. With a count of 3 and two accepted, one offer is shown
    // at step 0; with a count of 1 and two accepted, the difference is -1 and no offer is added.
    for (int step = 0; step < countGenerate - accepted; ++step) {
        UIOrderCell* cell = GetFree();
        if (!cell) return;
        cell->SetOrder(_model->Find(*level, step));
        cell->SetButtons(true, false);
    }
}

UIOrderCell* UIOrders::GetFree() {
    UIOrderCell* cell = nullptr;
    // A pooled handle may outlive its card, so empty ones are dropped until a live card is found
    // or the pool runs out.
    while (!cell && !_cellsPool.empty()) {
        cell = _cellsPool.front().Get();
        _cellsPool.erase(_cellsPool.begin());
    }
    if (!cell) {
        engine::GameObject* prefab = cellPrefab.Get();
        if (!prefab) {
            engine::LogError("UIOrders: no card template is set");
            return nullptr;
        }
        engine::Transform* under = parent ? parent.Get() : &GetTransform();
        engine::GameObject* copy = GetWorld().Instantiate(*prefab, under);
        cell = copy ? copy->GetComponent<UIOrderCell>() : nullptr;
        if (!cell) {
            engine::LogError("UIOrders: the card template has no UIOrderCell");
            if (copy) GetWorld().Destroy(copy);
            return nullptr;
        }
        // Wired once: a pooled card keeps this wiring.
        engine::Handle<UIOrderCell> handle(cell);
        // The listeners hold handles rather than pointers, so a press after the board or the card
        // is gone raises nothing.
        engine::Handle<UIOrders> self(this);
        if (engine::Button* accept = cell->Accept.Get())
            accept->onClick.AddListener([self, handle] {
                if (self && handle) self->Accept.Raise(handle.Get());
            });
        if (engine::Button* reject = cell->Reject.Get())
            reject->onClick.AddListener([self, handle] {
                if (self && handle) self->Reject.Raise(handle.Get());
            });
    }
    cell->GetGameObject().SetActive(true);
    _cellsActive.emplace_back(cell);
    return cell;
}

// Cards that no longer exist are left out of the pool, and the list is cleared so that no card is
// recycled twice.
void UIOrders::RecycleActiveCells() {
    for (const auto& handle : _cellsActive) {
        if (UIOrderCell* cell = handle.Get()) {
            _cellsPool.push_back(handle);
            cell->GetGameObject().SetActive(false);
        }
    }
    _cellsActive.clear();
}

}  // namespace game
