#pragma once
// The authored customer repair orders, grouped by the player level they are
// meant for, and the lookups the board and the lift set make. An accepted
// order is a copy of its catalogue order with an identifier of its own
// ("<catalogue id>#<serial>"): two accepted orders of one catalogue order, or
// of one car at one level, keep apart on their lifts and in their part states,
// and a saved lift finds its order again by that identifier.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "orders/model/order.hpp"

namespace engine {
class Content;
}

namespace game {

class Level;

/// The asset as it is stored (content/resources/OrdersModel.json).
struct OrdersModelData {
    std::vector<Order> Orders;
    /// Offered when Orders is empty.
    Order orderOther;

    static void Describe(engine::TypeBuilder<OrdersModelData>& t) {
        t.Field("Orders", &OrdersModelData::Orders);
        t.Field("orderOther", &OrdersModelData::orderOther);
    }
};

class OrdersModel {
public:
    static constexpr std::string_view kResourceName = "OrdersModel";
    /// The identifier given to the fallback order when the asset leaves it empty.
    static constexpr std::string_view kFallbackId = "orderOther";
    /// Where the serial of the next accepted order is kept.
    static constexpr std::string_view kSerialKey = "orders_accept_serial";

    /// Every catalogue order gets an identifier: its authored Id, else "order<position>".
    /// A duplicate or '#'-holding authored Id is replaced the same way (logged).
    explicit OrdersModel(OrdersModelData data);
    /// The asset by name; an empty catalogue (logged) when it is missing.
    static std::shared_ptr<OrdersModel> Load(engine::Content& content, std::string_view name = kResourceName);

    const std::vector<std::shared_ptr<const Order>>& Orders() const { return _orders; }
    const std::shared_ptr<const Order>& orderOther() const { return _orderOther; }

    /// The offer for board position `step` at the player's level.
    std::shared_ptr<const Order> Find(const Level& level, int step) const;
    /// The `stepOrd`-th order of level `lv` in asset order; a random one past the level's end.
    std::shared_ptr<const Order> FindLevel(int lv, int stepOrd) const;
    /// A uniformly random order; the fallback (warned) when the catalogue is empty.
    std::shared_ptr<const Order> FindRandom() const;
    /// The first order of the player's level whose breakdown parts all appear in
    /// `details`; null for empty details or no match. Only for saves that carry no identifier.
    std::shared_ptr<const Order> Find(const Level& level, const std::vector<std::string>& details) const;

    /// The catalogue order (or the fallback) with this catalogue identifier; null when none.
    std::shared_ptr<const Order> FindById(std::string_view catalogueId) const;
    /// The catalogue part of an order's identifier (all before the last '#'); the
    /// whole identifier when it has no '#'.
    static std::string_view CatalogueId(std::string_view orderId);
    /// The position in Orders() of the catalogue order `order` was accepted from;
    /// -1 for the fallback, an order built for an owned car, or one the catalogue no longer holds.
    int IndexOf(const Order& order) const;

    /// A copy of catalogue order `offer` with a fresh identifier (the serial is
    /// stored, so identifiers stay unique across runs).
    std::shared_ptr<Order> Accept(const Order& offer) const;
    /// The accepted order saved under `orderId`, rebuilt from its catalogue order;
    /// null when the catalogue no longer holds it.
    std::shared_ptr<Order> Restore(std::string_view orderId) const;

private:
    std::vector<std::shared_ptr<const Order>> _orders;
    std::shared_ptr<const Order> _orderOther;
};

/// The accepted orders in order of acceptance; one per garage scene, shared by
/// the presenter, the lift set and the board.
class ActiveOrders {
public:
    std::vector<std::shared_ptr<const Order>> Orders;

    /// Removes that order (by identity); false when it is not in the list.
    bool Remove(const Order* order);
    bool Contains(const Order* order) const;
};

}  // namespace game
