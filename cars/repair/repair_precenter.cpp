#include "cars/repair/repair_precenter.hpp"

#include <string>

#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/repair_view.hpp"
#include "cars/repair/select_notif_check.hpp"
#include "cars/repair/shop_cell.hpp"
#include "cars/repair/ui_car_repair.hpp"
#include "cars/repair/ui_shop.hpp"
#include "cars/repair/ui_warehouse.hpp"
#include "cars/root/car_selector.hpp"
#include "cars/warehouse/ware_inventory.hpp"
#include "engine/base/log.hpp"
#include "engine/di/di_container.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/wallet/coins.hpp"
#include "orders/model/order.hpp"

namespace game {
namespace {

std::string ResultText(AdaptiveSceneController::SceneResult result) {
    if (!result) return "null";
    return *result ? "True" : "False";
}

template <typename W>
W* OpenByTitle(PriorityDisplay* display, std::string_view title) {
    if (!display) return nullptr;
    IWindows* opened = display->OpenWindows(title);
    // The switcher opens its start window at its own start, after the container initializes
    // this presenter: asked for by title before that, it is opened by reference here.
    if (IWindows* start = display->startWindow.Get(); !opened && start && start->WindowTitle() == title)
        opened = display->OpenWindows(start);
    auto* window = dynamic_cast<W*>(opened);
    if (!window) engine::LogError("[RepairPrecenter] window '{}' is not in the scene's windows", title);
    return window;
}

int PartsIn(const IRepairStrip& strip) {
    int count = 0;
    for (const SlotData& slot : strip.GetCurrentSlots())
        if (!slot.key.empty() && slot.count > 0) count += slot.count;
    return count;
}

// The first T of the container's scene, inactive objects included.
template <typename T>
T* FindInScene(engine::DiContainer& container) {
    const engine::Scene scene = container.GetScene();
    if (!scene.IsValid()) return nullptr;
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
    if (engine::GameObject* obj = go.Get()) obj->SetActive(active);
}

}  // namespace

RepairPrecenter::~RepairPrecenter() = default;

void RepairPrecenter::SetDisplay(PriorityDisplay* display) { _display = display; }
void RepairPrecenter::SetCoins(Coins* coins) { _coins = coins; }
UICarRepair* RepairPrecenter::CarUI() const { return _carUI.Get(); }
UIShop* RepairPrecenter::ShopUI() const { return _shopUI.Get(); }
UIWarehouse* RepairPrecenter::WarehouseUI() const { return _warehouseUI.Get(); }

void RepairPrecenter::Inject(engine::DiContainer& container) {
    _display = container.TryResolve<PriorityDisplay>();
    if (!_display.Get()) _display = FindInScene<PriorityDisplay>(container);
    _coins = container.TryResolve<Coins>();
    if (!_car) _car = container.TryResolve<INotifCheck>();
    if (!_inventory) _inventory = container.TryResolve<IRepairStrip>();
    if (!_warehouse) _warehouse = container.TryResolve<IWarehouseStore>();
    // The warehouse is a component of the scene: it lives exactly as long as this presenter's scene.
    if (!_warehouse) _warehouse = FindInScene<WareInventory>(container);
}

void RepairPrecenter::Initialize() {
    PriorityDisplay* display = _display.Get();
    if (!display) engine::LogError("[RepairPrecenter] no window display in the scene: the repair windows stay closed");
    const std::shared_ptr<const Order> order = LoadCarOrder::GetOrder();

    // 1. The shop. A run without an order or shop gets an empty shop, never a missing exit.
    if (UIShop* shop = OpenByTitle<UIShop>(display, UIShop::kTitle)) {
        _shopUI = shop;
        shop->LoadShop(order.get(), [this](ShopCell& cell) { Pay(cell); });
        if (engine::Button* close = shop->Close.Get()) close->onClick.AddListener(this, &RepairPrecenter::OpenRepairWindow);
        // The shop is a copy made at run time: the repair view's shop tutorial learns it here.
        // (The view's own search could find the hidden template the switcher copies.)
        if (RepairView* view = RepairView::Instance().Get()) view->_shopView = shop;
    }
    // 2. The warehouse; its own close (which saves) runs first, it was bound when the window woke.
    if (UIWarehouse* ware = OpenByTitle<UIWarehouse>(display, UIWarehouse::kTitle)) {
        _warehouseUI = ware;
        ware->SetWarehouse(_warehouse);
        if (_warehouse) _warehouse->OfferCellsParent(ware->cellsParent.Get());
        if (engine::Button* close = ware->Close.Get()) close->onClick.AddListener(this, &RepairPrecenter::OpenRepairWindow);
    }
    // 3. The repair window, left visible.
    if (UICarRepair* carUI = OpenByTitle<UICarRepair>(display, UICarRepair::kTitle)) {
        _carUI = carUI;
        for (const auto& button : {carUI->ShopOpen, carUI->ShopOpenTutorial})
            if (engine::Button* b = button.Get()) b->onClick.AddListener(this, &RepairPrecenter::OpenShop);
        if (engine::Button* b = carUI->OpenWare.Get()) b->onClick.AddListener(this, &RepairPrecenter::OpenWarehouse);
        if (engine::Button* b = carUI->ExitRepair.Get()) b->onClick.AddListener(this, &RepairPrecenter::OnExit);
        // 4. The bolt badge.
        carUI->BoltCheck.Subscribe(_car);
    }

    // 5. The status sign, now and on every part change.
    _onCheck = LoadCarOrder::CheckDetail().Subscribe([this] { OnCheck(); });
    OnCheck();

    // 6. The layers.
    if (!_selector.Get())
        if (auto loader = LoadCarOrder::instance(); loader.Get()) _selector = loader->Car();
    WireLayers();

    // 7. The done close.
    if (AdaptiveSceneController* scenes = AdaptiveSceneController::Instance())
        _sceneClosed = scenes->OnSceneClosed.Subscribe([this](AdaptiveSceneController::SceneResult r) { OnSceneClosed(r); });
    else
        engine::LogWarning("[RepairPrecenter] no scene controller: the strip will not reach the warehouse");
}

int RepairPrecenter::StatusSign(const std::vector<engine::Handle<DetailView>>& parts) {
    for (const auto& handle : parts) {
        const DetailView* part = handle.Get();
        if (!part) continue;
        // Damage is tested before fitting: a broken part lying in the strip shows "breaks".
        if (part->GetDetailData().IsBreak()) return UICarRepair::kBreaks;
        if (!part->IsSet) return UICarRepair::kSets;
    }
    return UICarRepair::kDone;
}

void RepairPrecenter::OnCheck() {
    UICarRepair* carUI = _carUI.Get();
    if (!carUI) return;
    carUI->SetViewNotif(StatusSign(LoadCarOrder::Details()));
    carUI->SetTextCount(LoadCarOrder::CountBreak());
}

void RepairPrecenter::WireLayers() {
    CarSelector* car = _selector.Get();
    if (!car) {
        engine::LogWarning("[RepairPrecenter] SubSelector: _selector ещё не задан, пропускаем.");
        return;
    }
    if (UICarRepair* carUI = _carUI.Get()) {
        // Run again when the car arrives late: each binding exists once.
        const auto bind = [this](const engine::Handle<engine::Button>& button, void (RepairPrecenter::*handler)()) {
            if (engine::Button* b = button.Get()) {
                b->onClick.RemoveListener(this, handler);
                b->onClick.AddListener(this, handler);
            }
        };
        bind(carUI->SelectLayerMain, &RepairPrecenter::OnLayerMain);
        bind(carUI->SelectLayerMid, &RepairPrecenter::OnLayerMid);
        bind(carUI->SelectLayerEnd, &RepairPrecenter::OnLayerEnd);
        bind(carUI->HelpBTN, &RepairPrecenter::OnHelp);
    }
    ShowLayers(true, false, false);
}

void RepairPrecenter::ShowLayers(bool main, bool mid, bool end) {
    CarSelector* car = _selector.Get();
    if (!car) return;
    SetActive(car->LayerMain, main);
    SetActive(car->LayerMid, mid);
    SetActive(car->LayerEnd, end);
}

// The window itself slides the panel back with the body layer and out with the engine layer.
void RepairPrecenter::OnLayerMain() {
    ShowLayers(true, false, false);
    engine::LogInfo(" _carUI.SelectLayerMain");
}

void RepairPrecenter::OnLayerMid() {
    ShowLayers(false, true, false);
    if (UICarRepair* carUI = _carUI.Get()) carUI->SelectTransform_for_Transmission();
}

void RepairPrecenter::OnLayerEnd() { ShowLayers(false, false, true); }

void RepairPrecenter::OnHelp() {
    if (CarSelector* car = _selector.Get()) car->HelpBTNLogick();
}

void RepairPrecenter::OpenShop() {
    if (PriorityDisplay* display = _display.Get(); display && _shopUI.Get()) display->OpenWindows(_shopUI.Get());
}

void RepairPrecenter::OpenWarehouse() {
    if (PriorityDisplay* display = _display.Get(); display && _warehouseUI.Get())
        display->OpenWindows(_warehouseUI.Get());
}

void RepairPrecenter::OpenRepairWindow() {
    if (PriorityDisplay* display = _display.Get(); display && _carUI.Get()) display->OpenWindows(_carUI.Get());
}

RepairPrecenter::PayResult RepairPrecenter::Pay(ShopCell& cell) {
    if (!_inventory) {
        engine::LogError("[RepairPrecenter] no parts strip: '{}' is not bought", cell.DetailKey());
        return PayResult::NoStrip;
    }
    DetailData part;
    part.Detail = cell.DetailKey();
    part.BreakType = EBreak::None;
    // The room is checked before the money is taken: a full strip would refuse the paid part.
    if (!_inventory->HasRoomFor(part)) {
        engine::LogWarning("[RepairPrecenter] the strip is full: '{}' is not bought", part.Detail);
        UIShop* shop = _shopUI.Get();
        const std::string text = shop ? shop->stripFullText.GetString() : std::string();
        FloatingTextSpawner::Spawn(text.empty() ? std::string("No room in the parts strip") : text);
        return PayResult::StripFull;
    }
    Coins* coins = _coins.Get() ? _coins.Get() : Coins::Instance();
    if (!coins || !coins->Pay(cell.CostValue())) {
        engine::LogError("Pay");
        return PayResult::NoMoney;
    }
    engine::LogError("Pay");
    const int before = PartsIn(*_inventory);
    LoadCarOrder::SetSelectDetail(part);
    _inventory->AddResourceNotif();
    if (PartsIn(*_inventory) <= before) {
        // The strip took nothing (a part it cannot show): the money goes back rather than the part being lost.
        engine::LogError("[RepairPrecenter] the strip did not take '{}': {} money returned", part.Detail, cell.CostValue());
        coins->AddCoin(cell.CostValue());
        return PayResult::Refused;
    }
    return PayResult::Bought;
}

bool RepairPrecenter::ExitRepair() {
    AdaptiveSceneController* scenes = AdaptiveSceneController::Instance();
    if (!scenes) {
        engine::LogError("[RepairPrecenter] no scene controller: the repair scene cannot be closed");
        return false;
    }
    return scenes->CloseAdaptiveScene(LoadCarOrder::IsDone());
}

void RepairPrecenter::OnExit() { ExitRepair(); }

void RepairPrecenter::OnSceneClosed(AdaptiveSceneController::SceneResult result) {
    engine::LogInfo("OnSceneClosed - RepairPercenter вызван. arg={}", ResultText(result));
    _sceneClosed.Reset();
    if (!result || !*result) {
        engine::LogInfo("OnSceneClosed - RepairPercenter IsDone=false");
        return;
    }
    engine::LogInfo("OnSceneClosed - RepairPercenter IsDone=true → начинаем перенос");
    if (!_inventory || !_warehouse) {
        engine::LogError("[RepairPrecenter] no strip or warehouse: the strip's parts stay where they are");
        return;
    }
    // The car is named outright: the warehouse's own guess needs a selected part, which a close rarely has.
    const std::shared_ptr<const Order> order = LoadCarOrder::GetOrder();
    const std::string carId = order ? order->Car : std::string();
    for (const SlotData& slot : _inventory->GetCurrentSlots()) {
        if (slot.count <= 0 || slot.key.empty()) continue;
        // Each part keeps the breakdown it had in the strip: a broken leftover stays broken.
        DetailData record;
        record.FromString(slot.obj, slot.key);
        for (int i = 0; i < slot.count; ++i) {
            _warehouse->AddWarehouseDetail(record, carId);
            engine::LogInfo("    Добавили {} в склад", slot.key);
            engine::LogInfo("OnSceneClosed -    _warehouse.AddWarehouseDetail");
        }
    }
    _warehouse->SaveAll();
    _inventory->ClearAllCells();
}

void RepairPrecenter::Dispose() {
    _onCheck.Reset();
    if (UICarRepair* carUI = _carUI.Get()) {
        for (const auto& button : {carUI->SelectLayerMain, carUI->SelectLayerMid, carUI->SelectLayerEnd})
            if (engine::Button* b = button.Get()) b->onClick.RemoveAllListeners();
        if (engine::Button* b = carUI->HelpBTN.Get()) b->onClick.RemoveListener(this, &RepairPrecenter::OnHelp);
        for (const auto& button : {carUI->ShopOpen, carUI->ShopOpenTutorial})
            if (engine::Button* b = button.Get()) b->onClick.RemoveListener(this, &RepairPrecenter::OpenShop);
        if (engine::Button* b = carUI->OpenWare.Get()) b->onClick.RemoveListener(this, &RepairPrecenter::OpenWarehouse);
        if (engine::Button* b = carUI->ExitRepair.Get()) b->onClick.RemoveListener(this, &RepairPrecenter::OnExit);
        carUI->BoltCheck.Remove(_car);
    }
    if (UIShop* shop = _shopUI.Get(); shop && shop->Close.Get())
        shop->Close->onClick.RemoveListener(this, &RepairPrecenter::OpenRepairWindow);
    if (UIWarehouse* ware = _warehouseUI.Get()) {
        if (engine::Button* close = ware->Close.Get()) close->onClick.RemoveListener(this, &RepairPrecenter::OpenRepairWindow);
        ware->SetWarehouse(nullptr);
    }
    _sceneClosed.Reset();
    engine::LogInfo("Dispose RepairPrecenter");
}

}  // namespace game
