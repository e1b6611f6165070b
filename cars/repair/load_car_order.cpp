#include "cars/repair/load_car_order.hpp"

#include <algorithm>

#include "cars/catalogue/car_details_config.hpp"
#include "cars/catalogue/cars_data.hpp"
#include "cars/catalogue/tuning_details_config.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/button.hpp"
#include "frame/persistence/prefs_sync.hpp"
#include "orders/model/order.hpp"
#include "orders/model/part_state_key.hpp"
#include "orders/station/tuning_manager.hpp"
#include "player/inventory/inventory_links.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {
namespace {

// The scene's shared state; reset with every world so each run starts clean.
struct SharedRepairState {
    engine::Handle<LoadCarOrder> loader;
    std::shared_ptr<const Order> order;
    std::optional<DetailData> selectDetail;
    std::vector<engine::Handle<DetailView>> details;
    std::vector<DetailData> baseData;
    bool isSelect = false;
    bool statsPending = false;
};

SharedRepairState& Shared() {
    static engine::ResettableStatic<SharedRepairState> state;
    return *state;
}

// The grids re-sum the car's stats through their link to the repair scene; the
// loader's own SumAllStat is static, so a small component on its object answers.
class StatLink final : public engine::Component, public Inventory::IRepairSceneLink {
public:
    void SumAllStat() override { LoadCarOrder::SumAllStat(); }
    void OnDestroy() override { Inventory::Link<Inventory::IRepairSceneLink>::Clear(this); }

    static void Announce(engine::GameObject& go) {
        StatLink* link = go.GetComponent<StatLink>();
        if (!link) link = go.AddComponent<StatLink>();
        Inventory::Link<Inventory::IRepairSceneLink>::Set(link);
    }
    static void Forget(engine::GameObject& go) {
        if (StatLink* link = go.GetComponent<StatLink>()) Inventory::Link<Inventory::IRepairSceneLink>::Clear(link);
    }
};

}  // namespace

engine::Handle<LoadCarOrder> LoadCarOrder::instance() { return Shared().loader; }
std::shared_ptr<const Order> LoadCarOrder::GetOrder() { return Shared().order; }

std::optional<DetailData> LoadCarOrder::SelectDetail() {
    CheckDetail().Raise();
    return Shared().selectDetail;
}

void LoadCarOrder::SetSelectDetail(std::optional<DetailData> detail) {
    CheckDetail().Raise();
    Shared().selectDetail = std::move(detail);
}

engine::Event<>& LoadCarOrder::CheckDetail() {
    static engine::StaticEvent<> ev;
    return ev;
}

engine::Event<int, int, int>& LoadCarOrder::ChangeStatAction() {
    static engine::StaticEvent<int, int, int> ev;
    return ev;
}

const std::vector<engine::Handle<DetailView>>& LoadCarOrder::Details() { return Shared().details; }

bool LoadCarOrder::IsDone() {
    CheckDetail().Raise();
    for (const auto& h : Shared().details) {
        const DetailView* part = h.Get();
        if (!part || !part->IsSet || part->GetDetailData().IsBreak()) return false;
    }
    return true;
}

int LoadCarOrder::CountBreak() {
    int count = 0;
    for (const auto& h : Shared().details)
        if (const DetailView* part = h.Get(); part && part->GetDetailData().IsBreak()) ++count;
    return count;
}

std::vector<std::string> LoadCarOrder::GetRemainingDetailIDs() {
    std::vector<std::string> ids;
    for (const auto& h : Shared().details) {
        const DetailView* part = h.Get();
        if (part && (!part->IsSet || part->GetDetailData().IsBreak())) ids.push_back(part->GetDetailData().Detail);
    }
    return ids;
}

engine::Handle<DetailView> LoadCarOrder::FindOnName(const std::string& name) {
    for (const auto& h : Shared().details)
        if (DetailView* part = h.Get(); part && part->GetDetailData().Detail == name) return h;
    return {};
}

const DetailData* LoadCarOrder::FindOnNameDetailData(const std::string& name) {
    const auto& base = Shared().baseData;
    auto it = std::find_if(base.begin(), base.end(), [&](const DetailData& d) { return d.Detail == name; });
    return it == base.end() ? nullptr : &*it;
}

bool LoadCarOrder::IsSelect() { return Shared().isSelect; }

void LoadCarOrder::UpSelect() {
    const bool on = Shared().isSelect;
    for (const auto& h : Shared().details) {
        if (DetailView* part = h.Get()) {
            if (on)
                part->SelectBreak();
            else
                part->UnSelect();
        }
    }
}

namespace {
// Each part's value is cut toward zero before it is added.
int SumStat(float CarStats::*field) {
    int sum = 0;
    for (const auto& h : Shared().details) {
        const DetailView* part = h.Get();
        if (!part || !part->GetGameObject().ActiveSelf() || !part->CarStat()) continue;
        engine::LogInfo("SumStat");
        sum += static_cast<int>((*part->CarStat()).*field);
    }
    return sum;
}
}  // namespace

int LoadCarOrder::GetMaxSpeedCar() { return SumStat(&CarStats::MaxSpeed); }
int LoadCarOrder::GetWeightCar() { return SumStat(&CarStats::Weight); }
int LoadCarOrder::GetStyleScoreCar() { return SumStat(&CarStats::StyleScore); }

void LoadCarOrder::Select() {
    Shared().isSelect = !Shared().isSelect;
    UpSelect();
}

// ---- the car of the order -------------------------------------------------

void LoadCarOrder::Inject(engine::DiContainer&) {
    // The presenter is a plain object of this scene's container; it takes the
    // built car from Car() in its Initialize, so nothing is resolved here.
}

void LoadCarOrder::Awake() {
    Shared().loader = this;
    StatLink::Announce(GetGameObject());
    AdaptiveSceneController* controller = AdaptiveSceneController::Instance();
    if (!controller || !controller->DataOnMainScene() || controller->IsTuning()) return;
    engine::LogError("1");
    BuildCar(*controller->DataOnMainScene());
}

void LoadCarOrder::BuildCar(const SendAddScene& data) {
    SharedRepairState& shared = Shared();
    shared.order = data.order;
    // The previous scene's parts are gone; this scene's list starts empty.
    shared.details.clear();
    shared.baseData.clear();
    if (!data.order) return;
    const Order& order = *data.order;

    engine::World& world = GetWorld();
    engine::Transform* target = carTarget.Get();
    if (target) {
        for (engine::Transform* child : target->Children()) world.Destroy(&child->GetGameObject());
    } else {
        // Under the loader the car still goes with this scene instead of staying in the garage.
        engine::LogWarning("LoadCarOrder: carTarget is not set; the car is placed under '{}'", GetGameObject().Name());
        target = &GetTransform();
    }
    std::shared_ptr<const CarsData> catalogue = world.GetContent().Load<CarsData>(carData);
    const CarEntry* entry = catalogue ? catalogue->Find(order.Car) : nullptr;
    if (!entry) {
        engine::LogError("LoadCarOrder: CarEntry для ключа '{}' не найден", order.Car);
        return;
    }
    engine::GameObject* tmpl = LoadCarTemplate(world.GetContent(), entry->ShopPrefab);
    engine::GameObject* carObject = tmpl ? world.Instantiate(*tmpl, target) : nullptr;
    CarSelector* car = carObject ? carObject->GetComponent<CarSelector>() : nullptr;
    if (!carObject) return;
    _car = car;

    for (DetailView* part : carObject->GetComponentsInChildren<DetailView>(true)) {
        shared.details.emplace_back(part);
        shared.baseData.push_back(part->GetDetailData());
    }

    // The station road hands over the owned car's damage and fitting; every
    // other road (the order board, the lift zone) brings its damage in the
    // order. The hand-over data is released by the station once it has used it,
    // so data still held here belongs to the visit that opened this scene.
    TuningManager* station = TuningManager::Instance();
    const bool stationRoad = station && station->_initialBreakdowns.has_value();
    if (stationRoad) StartCoroutine(RestoreFitting(station->CarId));

    engine::LogInfo("LoadCar 3");
    if (stationRoad) {
        engine::LogInfo("LoadCar 4");
        ApplyDamage(*station->_initialBreakdowns);
    } else {
        ApplyDamage(order.Breakdowns);
    }
    CheckDetail().Raise();
    StartCoroutine(UpSelectLater());
    SumAllStat();
}

void LoadCarOrder::ApplyDamage(const std::vector<Detail>& breakdowns) {
    for (const Detail& detail : breakdowns) {
        if (detail.PlaceDetail.empty()) continue;
        DetailView* part = FindOnName(detail.PlaceDetail).Get();
        if (!part) continue;
        engine::LogInfo("bd = {}", detail.PlaceDetail);
        engine::GameObject& go = part->GetGameObject();
        if (detail.Missing) {
            part->IsSet = false;
            part->GetDetailData().missing = true;
            go.SetActive(false);
            continue;
        }
        if (!go.ActiveSelf()) {
            // A part the template keeps hidden is put on, whole, before it is damaged.
            go.SetActive(true);
            part->IsSet = true;
            part->GetDetailData().missing = false;
        }
        part->SetDetail(detail.Breakdown);
    }
}

engine::Routine LoadCarOrder::RestoreFitting(std::string carId) {
    co_await engine::NextFrame();
    co_await engine::WaitForFixedUpdate();
    std::vector<TuningCarStorage::DetailsData> records =
        carId.empty() ? std::vector<TuningCarStorage::DetailsData>{} : TuningCarStorage::LoadDetails_OwnedCar(carId);
    const auto& details = Shared().details;
    engine::LogError("DetailsCount: {}", details.size());
    std::shared_ptr<const TuningDetailsConfig> catalogue =
        config.empty() ? nullptr : GetWorld().GetContent().Load<TuningDetailsConfig>(config);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TuningCarStorage::DetailsData& record = records[i];
        // By part id: the owned car's template and this shop template list their
        // parts in their own orders, so a position would hand a part another's
        // state. Only a record without an id is placed by its position.
        DetailView* part = nullptr;
        if (!record.DetailBreak.Detail.empty()) {
            part = FindOnName(record.DetailBreak.Detail).Get();
            if (!part) engine::LogWarning("LoadCarOrder: the saved part '{}' is not on this car", record.DetailBreak.Detail);
        } else if (i < details.size()) {
            part = details[i].Get();
        }
        if (!part) continue;
        DetailData data = DetailData::CopyWithBase(&record.DetailBreak, &part->GetDetailData());
        part->IsSet = record.IsSet;
        part->GetGameObject().SetActive(record.IsSet);
        part->ApplyFromDetailDataForRepair(&data);
        part->BaseMaterial();
        part->SetActiveDecor(false);
        const std::string& key = record.TuningKey;
        if (key.empty() || !catalogue) continue;
        if (const TuningDetailData* tuning = catalogue->GetByKey(key)) {
            engine::LogInfo("tuning id = {}", key);
            part->SetActiveDecor(true);
            part->SetTuningDetail(*tuning);
            part->SetCarStat(tuning->CarStats);
        }
    }
    CheckDetail().Raise();
}

engine::Routine LoadCarOrder::UpSelectLater() {
    co_await engine::WaitForSecondsRealtime(1.0);
    UpSelect();
}

namespace {
engine::Routine RaiseStatsLater() {
    co_await engine::WaitForSecondsRealtime(0.2);
    Shared().statsPending = false;
    if (LoadCarOrder::ChangeStatAction().Empty()) co_return;
    LoadCarOrder::ChangeStatAction().Raise(LoadCarOrder::GetMaxSpeedCar(), LoadCarOrder::GetWeightCar(),
                                           LoadCarOrder::GetStyleScoreCar());
}
}  // namespace

void LoadCarOrder::SumAllStat() {
    // Many changes in one moment (a strip filling up) give one event: the sums
    // are taken when it fires, so no change is missed.
    if (Shared().statsPending) return;
    LoadCarOrder* loader = instance().Get();
    if (loader && loader->GetGameObject().ActiveInHierarchy()) {
        Shared().statsPending = true;
        loader->StartCoroutine(RaiseStatsLater());
    } else if (engine::World* world = engine::World::Current()) {
        Shared().statsPending = true;
        world->Routines().Run(RaiseStatsLater());
    }
}

std::vector<std::string> LoadCarOrder::GetCurrentDetailIDs() {
    std::vector<std::string> ids;
    const std::shared_ptr<const Order> order = GetOrder();
    engine::World* world = engine::World::Current();
    if (!order || order->Shop.empty() || !world) return ids;
    std::shared_ptr<const ShopCar> shop = world->GetContent().Load<ShopCar>(order->Shop);
    if (!shop) return ids;
    ids.reserve(shop->Details.size());
    for (const CarDetail& detail : shop->Details) ids.push_back(detail.Name);
    return ids;
}

// ---- the part state --------------------------------------------------------

void LoadCarOrder::Start() {
    if (const std::shared_ptr<const Order> order = GetOrder()) {
        _carDetailsSave = PartStateKey(*order);
        PrefsSync::AddKey(_carDetailsSave);
    }
    if (AdaptiveSceneController* controller = AdaptiveSceneController::Instance()) {
        controller->OnSceneClosed.Add(this, &LoadCarOrder::CheckClose);
        _closeSource = controller;
    }
}

void LoadCarOrder::CheckClose(AdaptiveSceneController::SceneResult result) {
    if (result.has_value() && *result) {
        engine::LogError("Detele key car!!!");
        if (!_carDetailsSave.empty()) PrefsSync::DeleteKey(_carDetailsSave);
        _isDelete = true;
        return;
    }
    // The lift rebuilds its car from this record right after the close; the
    // scene's own end comes later in the frame, too late for it.
    SaveDetails();
}

LoadCarOrder::SerializableDetailsList LoadCarOrder::MakePartState() {
    SerializableDetailsList list;
    list.details.reserve(Shared().details.size());
    for (const auto& handle : Shared().details) {
        DetailsData entry;
        if (const DetailView* part = handle.Get()) {
            entry.DetailBreak = part->GetDetailData();
            entry.IsSet = part->IsSet;
        }
        list.details.push_back(std::move(entry));
    }
    return list;
}

void LoadCarOrder::SaveDetails() {
    // Once a done close deleted the key, a pause or quit before the unload
    // must not bring the finished car's state back.
    if (_isDelete || _carDetailsSave.empty() || Shared().details.empty()) return;
    // When the scene unloads, the car may go before this loader: its record
    // of dead parts would overwrite the state written at the close.
    if (!_car) return;
    engine::PrefStore& prefs = GetWorld().Prefs();
    prefs.SetString(_carDetailsSave, engine::JsonUtility::ToJson(MakePartState()));
    prefs.Save();
}

void LoadCarOrder::OnApplicationPause(bool paused) {
    if (paused) SaveDetails();
}

void LoadCarOrder::OnApplicationQuit() { SaveDetails(); }

void LoadCarOrder::OnDestroy() {
    SaveDetails();
    if (AdaptiveSceneController* controller = _closeSource.Get())
        controller->OnSceneClosed.Remove(this, &LoadCarOrder::CheckClose);
    CheckDetail().Clear();
    // A stats wait dies with this object; the next scene starts a fresh one.
    Shared().statsPending = false;
    StatLink::Forget(GetGameObject());
}

void LoadCarOrder::Describe(engine::TypeBuilder<LoadCarOrder>& t) {
    t.Field("config", &LoadCarOrder::config);
    t.Field("carTarget", &LoadCarOrder::carTarget);
    t.Field("carData", &LoadCarOrder::carData);
    t.Field("btnSelect", &LoadCarOrder::btnSelect);
}

}  // namespace game
