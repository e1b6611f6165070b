#include "cars/repair/load_car_order.hpp"

#include <algorithm>

#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/event/static_event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "orders/model/order.hpp"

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
};

SharedRepairState& Shared() {
    static engine::ResettableStatic<SharedRepairState> state;
    return *state;
}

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

// Building the car, the part-state key and its saving: see the repair scene's loader work.
void LoadCarOrder::Inject(engine::DiContainer&) {}
void LoadCarOrder::Awake() { Shared().loader = this; }
void LoadCarOrder::Start() {}
void LoadCarOrder::OnDestroy() { CheckDetail().Clear(); }
void LoadCarOrder::OnApplicationPause(bool) {}
void LoadCarOrder::OnApplicationQuit() {}
void LoadCarOrder::SaveDetails() {}
void LoadCarOrder::SumAllStat() {}
std::vector<std::string> LoadCarOrder::GetCurrentDetailIDs() { return {}; }

void LoadCarOrder::Describe(engine::TypeBuilder<LoadCarOrder>& t) {
    t.Field("config", &LoadCarOrder::config);
    t.Field("carTarget", &LoadCarOrder::carTarget);
    t.Field("carData", &LoadCarOrder::carData);
    t.Field("btnSelect", &LoadCarOrder::btnSelect);
}

}  // namespace game
