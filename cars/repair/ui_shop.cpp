/*
 * Fills three category lists with cells copied from one template, and lets a tutorial narrow one
 * list to a single usable cell. LoadShop empties the lists before any check, then puts one copy
 * per part under the parent its category picks. The Select methods show one list and hide the
 * others; no field records the choice, so VisibleContainer reads it back from the lists' active
 * flags. Dimming touches that one list, while restoring covers all three. Both reach the cells
 * through CellsOf, because cells from an earlier load stay in the hierarchy until the frame ends.
 */
#include "cars/repair/ui_shop.hpp"

#include "cars/catalogue/car_details_config.hpp"
#include "cars/catalogue/details_name.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "orders/model/order.hpp"

namespace game {
namespace {

// Destruction waits for the end of the frame, so the old cells are still children of the container
// while LoadShop adds the new ones.
void DestroyChildren(engine::World& world, engine::Transform* container) {
    if (!container) return;
    for (engine::Transform* child : container->Children()) world.Destroy(&child->GetGameObject());
}

// The cell's own Pay button comes first; a cell without one gives a button found among its
// children, or null, which the caller must check.
engine::Button* ButtonOf(engine::GameObject& cell) {
    if (auto* shopCell = cell.GetComponent<ShopCell>(); shopCell && shopCell->Pay.Get()) return shopCell->Pay.Get();
    return cell.GetComponentInChildren<engine::Button>(true);
}

// The canvas group is added on first use and found again later, so dimming and restoring change
// the same one.
void SetCellUsable(engine::GameObject& cell, float alpha, bool usable) {
    auto* group = cell.GetComponent<engine::CanvasGroup>();
    if (!group) group = cell.AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
    group->interactable = usable;
    group->blocksRaycasts = usable;
    if (engine::Button* button = ButtonOf(cell)) button->SetInteractable(usable);
}

}  // namespace

// Positions in the result are the indexes SetVisibleCellOnly counts by. With four old cells
// awaiting destruction and three new ones, the container has seven children, yet indexes 0 to 2
// name the new cells.
std::vector<engine::GameObject*> UIShop::CellsOf(engine::Transform* container) {
    std::vector<engine::GameObject*> cells;
    if (!container) return cells;
    // LoadShop destroys the old cells at the end of the frame: they are no longer the shop's.
    for (engine::Transform* child : container->Children())
        if (!child->GetGameObject().IsDestroyPending()) cells.push_back(&child->GetGameObject());
    return cells;
}

void UIShop::LoadShop(const Order* order, ShopCell::PayAction payAction) {
    engine::World& world = GetWorld();
    DestroyChildren(world, bodyParent.Get());
    DestroyChildren(world, transmissionParent.Get());
    DestroyChildren(world, engineParent.Get());

    // The repair window is wired after the shop: a run without an order or a shop
    // must still come up with a working exit, so a missing shop only empties the lists.
    if (!order) {
        engine::LogWarning("UIShop: no repair order, the shop stays empty");
        return;
    }
    if (order->Shop.empty()) {
        engine::LogWarning("UIShop: the order for car '{}' names no shop, the shop stays empty", order->Car);
        return;
    }
    const std::shared_ptr<const ShopCar> shop = world.GetContent().Load<ShopCar>(order->Shop);
    if (!shop) {
        engine::LogWarning("UIShop: shop '{}' of car '{}' could not be loaded, the shop stays empty", order->Shop,
                           order->Car);
        return;
    }
    ShopCell* prefab = cellPrefab.Get();
    if (!prefab) {
        engine::LogError("UIShop: no cell template, the shop stays empty");
        return;
    }
    const std::shared_ptr<const DetailsName> names = world.GetContent().Load<DetailsName>(model);
    for (const CarDetail& detail : shop->Details) {
        // Body is the fallback: a part that is neither engine nor transmission lands in the body
        // list.
        engine::Transform* parent = bodyParent.Get();
        if (detail.Category == DetailCategory::Engine) parent = engineParent.Get();
        if (detail.Category == DetailCategory::Transmission) parent = transmissionParent.Get();
        engine::GameObject* copy = world.Instantiate(prefab->GetGameObject(), parent);
        if (!copy) continue;
        // Switched on explicitly, so a template kept inactive still gives visible cells.
        copy->SetActive(true);
        if (auto* cell = copy->GetComponent<ShopCell>()) cell->Init(detail.Name, names, payAction, order->Car);
    }
}

// A null `shown` matches no list and hides all of them; VisibleContainer then falls back to body.
void UIShop::ShowList(engine::GameObject* shown) {
    for (const auto& list : {BodyVertical, GearVertical, EngineVertical})
        if (engine::GameObject* go = list.Get()) go->SetActive(go == shown);
}

void UIShop::SelectBody() { ShowList(BodyVertical.Get()); }
void UIShop::SelectGear() { ShowList(GearVertical.Get()); }
void UIShop::SelectEngine() { ShowList(EngineVertical.Get()); }

engine::Transform* UIShop::VisibleContainer() const {
    // Tests the list's own flag, so the answer is the same while the window around it is hidden.
    const auto visible = [](const engine::Handle<engine::GameObject>& list) {
        return list.Get() && list->ActiveSelf();
    };
    if (visible(BodyVertical)) return bodyParent.Get();
    if (visible(GearVertical)) return transmissionParent.Get();
    if (visible(EngineVertical)) return engineParent.Get();
    return bodyParent.Get();
}

// With three cells and index 1 the opacities become 0.3, 1 and 0.3. An index outside the list,
// such as -1, matches nothing and dims every cell.
void UIShop::SetVisibleCellOnly(int visibleIndex) {
    const std::vector<engine::GameObject*> cells = CellsOf(VisibleContainer());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool focused = static_cast<int>(i) == visibleIndex;
        SetCellUsable(*cells[i], focused ? 1.f : kDimmedAlpha, focused);
    }
}

// Goes through all three lists because the open category may have changed since the dimming.
void UIShop::RestoreAllCellsAlpha() {
    for (engine::Transform* container : {bodyParent.Get(), transmissionParent.Get(), engineParent.Get()})
        for (engine::GameObject* cell : CellsOf(container)) SetCellUsable(*cell, 1.f, true);
}

void UIShop::Describe(engine::TypeBuilder<UIShop>& t) {
    t.Field("cellPrefab", &UIShop::cellPrefab);
    t.Field("bodyParent", &UIShop::bodyParent);
    t.Field("transmissionParent", &UIShop::transmissionParent);
    t.Field("engineParent", &UIShop::engineParent);
    t.Field("model", &UIShop::model);
    t.Field("BodyVertical", &UIShop::BodyVertical);
    t.Field("GearVertical", &UIShop::GearVertical);
    t.Field("EngineVertical", &UIShop::EngineVertical);
    t.Field("Close", &UIShop::Close);
    t.Field("stripFullText", &UIShop::stripFullText);
}

}  // namespace game
