#pragma once
// The order board: the accepted orders first (with their reject buttons),
// then new offers of the player's level (with their accept buttons). Cards
// are recycled through a pool, never destroyed.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "orders/board/ui_order_cell.hpp"

namespace game {

class ActiveOrders;
class OrdersModel;
class Level;

class UIOrders final : public engine::Component, public engine::IInjectable {
public:
    /// The card copied for each new card (usually an inactive object of the board).
    engine::Handle<engine::GameObject> cellPrefab;
    /// Receives new cards; the board itself when unset.
    engine::Handle<engine::Transform> parent;
    engine::Handle<engine::Button> CloseView;

    /// Raised with the card whose button was pressed.
    engine::Event<UIOrderCell*> Accept;
    engine::Event<UIOrderCell*> Reject;

    /// The garage's accepted orders, catalogue and level; set by injection or by
    /// the presenter for a board made from a window template.
    void Bind(ActiveOrders* orders, OrdersModel* model, Level* level);

    /// Rebuilds the board with at most `countGenerate` cards; nothing while the board is inactive.
    void Show(int countGenerate);
    UIOrderCell* GetFree();
    void RecycleActiveCells();
    const std::vector<engine::Handle<UIOrderCell>>& ActiveCells() const { return _cellsActive; }
    int GenerateIndex() const { return _generateIndex; }

    void Inject(engine::DiContainer& container) override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<UIOrders>& t);

private:
    ActiveOrders* _orders = nullptr;
    OrdersModel* _model = nullptr;
    engine::Handle<Level> _level;
    std::vector<engine::Handle<UIOrderCell>> _cellsPool;
    std::vector<engine::Handle<UIOrderCell>> _cellsActive;
    int _generateIndex = 0;
};

}  // namespace game
