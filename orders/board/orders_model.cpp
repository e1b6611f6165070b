/*
 * Picks the orders offered on the board and gives accepted ones a serial of their own. The
 * constructor makes the Ids in the list unique and free of '#', after which the orders are shared
 * read-only. Find chooses by level and step and falls back to a random order. Accept copies an
 * offer and appends '#' and a stored serial to its Id; CatalogueId cuts that off again, which lets
 * Restore and IndexOf get back to the source entry.
 */
#include "orders/board/orders_model.hpp"

#include <algorithm>
#include <set>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/util/random.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/wallet/level.hpp"

namespace game {

namespace {
constexpr char kSerialSeparator = '#';
}

OrdersModel::OrdersModel(OrdersModelData data) {
    std::set<std::string, std::less<>> seen;
    _orders.reserve(data.Orders.size());
    for (std::size_t i = 0; i < data.Orders.size(); ++i) {
        Order& order = data.Orders[i];
        // An Id with '#' would be cut short by CatalogueId, one equal to kFallbackId would hide
        // orderOther, and a repeated one would always resolve to the first entry.
        const bool usable = !order.Id.empty() && order.Id.find(kSerialSeparator) == std::string::npos &&
                            order.Id != kFallbackId && !seen.count(order.Id);
        if (!usable) {
            if (!order.Id.empty())
                engine::LogWarning("OrdersModel: order {} has the unusable or repeated Id '{}'; it is named by its place",
                                   i, order.Id);
            // If place 0 is authored as "order1" and place 1 has no Id, place 1 becomes "order1_".
            order.Id = "order" + std::to_string(i);
            // An authored Id may already be "order<i>" of another place; keep them apart.
            while (seen.count(order.Id)) order.Id += "_";
        }
        seen.insert(order.Id);
        _orders.push_back(std::make_shared<const Order>(std::move(order)));
    }
    data.orderOther.Id = std::string(kFallbackId);
    _orderOther = std::make_shared<const Order>(std::move(data.orderOther));
}

std::shared_ptr<OrdersModel> OrdersModel::Load(engine::Content& content, std::string_view name) {
    // The constructor moves strings out of its argument, so it gets a copy and the shared asset
    // stays whole.
    if (std::shared_ptr<const OrdersModelData> data = content.Load<OrdersModelData>(name))
        return std::make_shared<OrdersModel>(*data);
    engine::LogError("OrdersModel: the asset '{}' is missing; the board offers the empty fallback order", name);
    return std::make_shared<OrdersModel>(OrdersModelData{});
}

std::shared_ptr<const Order> OrdersModel::Find(const Level& level, int step) const {
    // Past the last level there is no fixed sequence any more, so step and NumeratorOrder are
    // ignored.
    if (level.LevelID() > level.MaxLevel()) return FindRandom();
    return FindLevel(level.LevelID(), step + level.NumeratorOrder);
}

// `stepOrd` counts from 0 among the orders of this level: with levels 1, 2, 1, level 1 and step 1
// give the third order. A step outside that range gives a random one from the whole list.
std::shared_ptr<const Order> OrdersModel::FindLevel(int lv, int stepOrd) const {
    int position = 0;
    for (const auto& order : _orders) {
        if (order->Level != lv) continue;
        if (position == stepOrd) return order;
        ++position;
    }
    return FindRandom();
}

std::shared_ptr<const Order> OrdersModel::FindRandom() const {
    if (!_orders.empty()) return _orders[engine::Random::Range(0, static_cast<int>(_orders.size()))];
    engine::LogWarning("[OrderService] Orders is empty — returning fallback orderOther");
    return _orderOther;
}

// Returns the first order of the level whose places all occur in `details`. Extra details do not
// matter, and an order without breakdowns matches any non-empty list. Unlike the look-up by step,
// no match gives null.
std::shared_ptr<const Order> OrdersModel::Find(const Level& level, const std::vector<std::string>& details) const {
    if (details.empty()) return nullptr;
    for (const auto& order : _orders) {
        if (order->Level != level.LevelID()) continue;
        const bool allListed = std::all_of(order->Breakdowns.begin(), order->Breakdowns.end(), [&](const Detail& d) {
            return std::find(details.begin(), details.end(), d.PlaceDetail) != details.end();
        });
        if (allListed) return order;
    }
    return nullptr;
}

std::shared_ptr<const Order> OrdersModel::FindById(std::string_view catalogueId) const {
    if (catalogueId.empty()) return nullptr;
    for (const auto& order : _orders)
        if (order->Id == catalogueId) return order;
    if (_orderOther && _orderOther->Id == catalogueId) return _orderOther;
    return nullptr;
}

// "order3#12" gives "order3"; an Id without a serial comes back unchanged. The view points into
// the argument's text.
std::string_view OrdersModel::CatalogueId(std::string_view orderId) {
    const std::size_t cut = orderId.rfind(kSerialSeparator);
    return cut == std::string_view::npos ? orderId : orderId.substr(0, cut);
}

// The fallback order is not part of the list, so it gives -1 like an unknown Id.
int OrdersModel::IndexOf(const Order& order) const {
    const std::string_view catalogueId = CatalogueId(order.Id);
    if (catalogueId.empty()) return -1;
    for (std::size_t i = 0; i < _orders.size(); ++i)
        if (_orders[i]->Id == catalogueId) return static_cast<int>(i);
    return -1;
}

// With 4 stored, accepting "order3" gives "order3#5" and stores 5, so accepting the same offer
// twice gives two different Ids. Cutting the offer's Id first keeps serials from piling up.
std::shared_ptr<Order> OrdersModel::Accept(const Order& offer) const {
    auto accepted = std::make_shared<Order>(offer);
    const int serial = SaveLoad::GetInt(kSerialKey, 0) + 1;
    SaveLoad::SetInt(kSerialKey, serial);
    accepted->Id = std::string(CatalogueId(offer.Id)) + kSerialSeparator + std::to_string(serial);
    return accepted;
}

// Keeps the full Id with its old serial and draws no new one; null when the catalogue has no such
// entry.
std::shared_ptr<Order> OrdersModel::Restore(std::string_view orderId) const {
    std::shared_ptr<const Order> source = FindById(CatalogueId(orderId));
    if (!source) return nullptr;
    auto restored = std::make_shared<Order>(*source);
    restored->Id = std::string(orderId);
    return restored;
}

// Matches by address: another copy with the same Id is not removed.
bool ActiveOrders::Remove(const Order* order) {
    auto it = std::find_if(Orders.begin(), Orders.end(), [&](const auto& o) { return o.get() == order; });
    if (it == Orders.end()) return false;
    Orders.erase(it);
    return true;
}

bool ActiveOrders::Contains(const Order* order) const {
    return std::any_of(Orders.begin(), Orders.end(), [&](const auto& o) { return o.get() == order; });
}

}  // namespace game
