/*
 * Turns the car with the pointer and serves the repair scene's sounds and shop tutorial. Awake
 * publishes the view in a static slot and as the shop tutorial link, Start fills in the strip and
 * the shop where none is set, and OnDestroy withdraws what Awake published. Each Update first asks
 * the strip what is being dragged, since a drag can forbid the turning, and then applies the mouse
 * movement to the turntable.
 */
#include "cars/repair/repair_view.hpp"

#include <glm/glm.hpp>

#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/ui_shop.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/utilities/touch_utils.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "player/inventory/interactive_cell.hpp"
#include "player/inventory/inventory_links.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<RepairView>>& InstanceSlot() {
    static engine::ResettableStatic<engine::Handle<RepairView>> slot;
    return slot;
}
}  // namespace

engine::Handle<RepairView> RepairView::Instance() { return *InstanceSlot(); }

void RepairView::Describe(engine::TypeBuilder<RepairView>& t) {
    t.Field("rotationSpeed", &RepairView::rotationSpeed);
    t.Field("turnLoaderCarTarget", &RepairView::turnLoaderCarTarget);
    t.Field("_inventory", &RepairView::_inventory);
    t.Field("_shopView", &RepairView::_shopView);
    t.Field("_isRotate", &RepairView::_isRotate);
    t.Field("_isRotateAll", &RepairView::_isRotateAll);
    t.Field("CancelButton", &RepairView::CancelButton);
    t.Field("BoltPanel", &RepairView::BoltPanel);
    t.Field("BoltPanel_Repair", &RepairView::BoltPanel_Repair);
    t.Field("GameUi", &RepairView::GameUi);
    t.Field("ShopTutorialPanel", &RepairView::ShopTutorialPanel);
    t.Field("sfxSource", &RepairView::sfxSource);
    t.Field("clipRemoveDetail", &RepairView::clipRemoveDetail);
    t.Field("clipInstallDetail", &RepairView::clipInstallDetail);
    t.Field("stripFullText", &RepairView::stripFullText);
}

void RepairView::Awake() {
    *InstanceSlot() = this;
    Inventory::Link<IShopTutorial>::Set(this);
}

namespace {
/// The first T of `scene` that `accept` takes, inactive objects included.
template <typename T, typename Accept>
T* FindInScene(engine::World& world, const engine::Scene& scene, Accept accept) {
    // The search covers the whole world, and the repair scene can be open over another one, so
    // objects of other scenes must be filtered out here.
    for (T* found : world.FindObjectsOfType<T>(true))
        if (found->GetGameObject().GetScene() == scene && accept(*found)) return found;
    return nullptr;
}
}  // namespace

void RepairView::Start() {
    // A view that comes from a template cannot name the scene's strip and shop.
    const engine::Scene scene = GetGameObject().GetScene();
    // A strip that is already set is kept. Otherwise the scene's grid marked as the repair strip
    // is taken, and the field stays null if there is none.
    if (!_inventory)
        _inventory = FindInScene<ViewInventory>(GetWorld(), scene, [](const ViewInventory& v) { return v.isRepairStrip; });
    if (!_shopView) _shopView = FindInScene<UIShop>(GetWorld(), scene, [](const UIShop&) { return true; });
}

void RepairView::OnDestroy() {
    // Cleared only while it still names this view: if another view has woken since and taken the
    // slot, that one must stay.
    if (InstanceSlot()->Get() == this) InstanceSlot()->Reset();
    Inventory::Link<IShopTutorial>::Clear(this);
}

void RepairView::PlayClip(const std::string& clip) {
    engine::AudioSource* source = sfxSource.Get();
    if (!source || clip.empty()) return;
    source->PlayOneShot(clip);
}

void RepairView::PlayInstallSound() { PlayClip(clipInstallDetail); }
void RepairView::PlayRemoveSound() { PlayClip(clipRemoveDetail); }

void RepairView::TutorialProgress(int id) { TutorialManager::TriggerAt(id); }

void RepairView::StartShopTutorial() {
    if (engine::GameObject* panel = ShopTutorialPanel.Get()) panel->SetActive(true);
}

void RepairView::StartShopTutorialBTN(int slotId) {
    if (UIShop* shop = _shopView.Get()) shop->SetVisibleCellOnly(slotId);
}

void RepairView::EndShopTutorial() {
    SaveLoad::SetInt(kShopTutorialKey, 1);
    engine::LogInfo("EndShopTutorial");
    // Undoes what StartShopTutorialBTN did when it left a single cell visible.
    if (UIShop* shop = _shopView.Get()) shop->RestoreAllCellsAlpha();
    // A purchase made with the tutorial's panel still up ends the tutorial: the panel goes too.
    if (engine::GameObject* panel = ShopTutorialPanel.Get()) panel->SetActive(false);
}

// Turning needs `_isRotateAll`. With no strip, no drag cell or an unnamed one, nothing is being
// dragged and the car may turn. A dragged car part stops it; anything else dragged stops it only
// while a part is selected.
bool RepairView::DecideRotate() const {
    if (!_isRotateAll) return false;
    const ViewInventory* inventory = _inventory.Get();
    const Inventory::InteractiveCell* drag = inventory ? inventory->DragCell() : nullptr;
    if (!drag || drag->Name.empty()) return true;
    // A car part on the drag image is on its way to the car or the bench.
    if (dynamic_cast<const Inventory::ICarPartStack*>(drag)) return false;
    return !LoadCarOrder::SelectDetail().has_value();
}

void RepairView::Update() {
    // Decided afresh each frame, so a value of `_isRotate` loaded from the scene lasts only until
    // the first Update.
    _isRotate = DecideRotate();
    if (!_isRotate) return;
    engine::InputSystem& input = GetWorld().Input();
    // The button must be held and the pointer off the interface, so dragging across a panel does
    // not turn the car.
    if (!input.GetMouseButton(0) || TouchUtils::IsPointerOverUIObject(glm::vec3(input.MousePosition(), 0.f))) return;
    const float horizontal = input.GetAxis("Mouse X");
    const float vertical = input.GetAxis("Mouse Y");
    if (horizontal == 0.f && vertical == 0.f) return;
    engine::Transform* turntable = Turntable();
    if (!turntable) return;
    // Both turns use world axes, so a sideways drag goes round the vertical however far the car is
    // tilted. With rotationSpeed 4, a movement of 0.5 on each axis turns by 2 about Y and by -2
    // about X.
    turntable->Rotate(glm::vec3(0.f, 1.f, 0.f), horizontal * rotationSpeed, engine::Space::World);
    turntable->Rotate(glm::vec3(1.f, 0.f, 0.f), -(vertical * rotationSpeed), engine::Space::World);
}

// Gives this object itself, or the loader's car stand when `turnLoaderCarTarget` is set. The
// second can be null, with no loader or no stand, and Update then skips the turn.
engine::Transform* RepairView::Turntable() {
    if (!turnLoaderCarTarget) return &GetTransform();
    const LoadCarOrder* loader = LoadCarOrder::instance().Get();
    return loader ? loader->carTarget.Get() : nullptr;
}

}  // namespace game
