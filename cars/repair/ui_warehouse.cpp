/*
 * Ties the close button and the window's enabling to the store the presenter sets; without a store
 * the window still opens and closes, only nothing is loaded or saved.
 */
#include "cars/repair/ui_warehouse.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void UIWarehouse::Awake() {
    if (engine::Button* close = Close.Get()) close->onClick.AddListener(this, &UIWarehouse::CloseWindow);
}

void UIWarehouse::OnEnable() {
    if (_warehouse) _warehouse->LoadAll();
}

void UIWarehouse::OnDestroy() {
    if (engine::Button* close = Close.Get()) close->onClick.RemoveListener(this, &UIWarehouse::CloseWindow);
}

void UIWarehouse::CloseWindow() {
    if (_warehouse) _warehouse->SaveAll();
    GetGameObject().SetActive(false);
}

}  // namespace game
