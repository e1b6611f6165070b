#include "cars/repair/repair_car.hpp"

#include <algorithm>

#include "cars/inventory/view_inventory.hpp"
#include "cars/parts/bolt.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/camera_repair_select.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/raycast_car_repair.hpp"
#include "cars/repair/repair_view.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/persistence/save_load.hpp"
#include "orders/tutorial/tutorial_manager.hpp"

namespace game {
namespace {
bool HoldsBolt(const DetailView& part, const Bolt* bolt) {
    const auto& bolts = part.GetBolts();
    return std::any_of(bolts.begin(), bolts.end(), [bolt](const engine::Handle<Bolt>& b) { return b.Get() == bolt; });
}

void SetShown(const engine::Handle<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}
}  // namespace

RepairCar::RepairCar(engine::World& world, engine::Handle<CameraRepairSelect> cam, engine::Handle<RepairView> view,
                     std::unique_ptr<IPartStrip> strip)
    : _world(world), _cam(cam), _view(view), _strip(std::move(strip)) {}

RepairCar::~RepairCar() {
    // The container destroys it after Dispose; without one (a test) nothing of it may run on.
    _alive.Cancel();
    if (!_disposed) {
        if (RepairView* view = _view.Get(); view && view->CancelButton) view->CancelButton->onClick.RemoveAllListeners();
    }
}

std::unique_ptr<RepairCar> RepairCar::Create(engine::DiContainer& container) {
    auto* cam = container.TryResolve<CameraRepairSelect>();
    auto* view = container.TryResolve<RepairView>();
    auto* inventory = container.TryResolve<ViewInventory>();
    if (!cam || !view || !inventory) {
        engine::LogError("[RepairCar] the scene lacks its {}; what needs it does nothing",
                         !cam ? "CameraRepairSelect" : !view ? "RepairView" : "ViewInventory");
    }
    std::unique_ptr<IPartStrip> strip;
    if (inventory) strip = std::make_unique<ViewInventoryStrip>(inventory);
    return std::make_unique<RepairCar>(container.GetWorld(), cam, view, std::move(strip));
}

DetailView* RepairCar::Detail() const { return _detail.Get(); }

void RepairCar::SetDetail(DetailView* v) {
    if (!v) return;
    _detail = v;
    // A part placed back on the car starts screwing from no bolt driven in; the
    // counter it kept (a part missing from the start keeps CountBolt) would let
    // one bolt complete the fitting.
    if (!v->IsSet) v->BoltCheck = 0;
}

void RepairCar::SetNotif(bool value) {
    _isNotif = value;
    _notifCheck.Raise();
}

void RepairCar::CheckNotif() { SetNotif(true); }

void RepairCar::PlaySound() {
    if (RepairView* view = _view.Get()) view->PlayInstallSound();
}

void RepairCar::Begin(engine::Task<void> task) {
    if (_disposed) return;
    _world.Routines().Run(std::move(task), _alive.Token());
}

void RepairCar::Initialize() {
    if (RepairView* view = _view.Get()) {
        SetShown(view->GameUi, true);
        SetShown(view->BoltPanel, false);
    }
    _notifCheck.Raise();
    _click = RaycastCarRepair::ClickPointer().Subscribe([this](ITarget* target) { OnClickPointer(target); });
    if (RepairView* view = _view.Get(); view && view->CancelButton)
        view->CancelButton->onClick.AddListener([this] { Begin(Cancel()); });
}

void RepairCar::Dispose() {
    if (_disposed) return;
    DetailView* part = _detail.Get();
    // A part half screwed on goes back to the strip; its hand-over happens before
    // DropDetail's first wait, so it lands while the strip can still save it.
    if (part && !part->IsSet) Begin(DropDetail());
    _disposed = true;
    _alive.Cancel();
    _click.Reset();
    if (RepairView* view = _view.Get(); view && view->CancelButton) view->CancelButton->onClick.RemoveAllListeners();
}

void RepairCar::OnClickPointer(ITarget* target) {
    if (!target) return;
    Begin(HandleClick(target));
}

void RepairCar::ShowGameUi() {
    if (RepairView* view = _view.Get()) {
        SetShown(view->GameUi, true);
        SetShown(view->BoltPanel, false);
        SetShown(view->BoltPanel_Repair, false);
    }
    SetRotate(true);
}

void RepairCar::SetRotate(bool rotate) {
    if (RepairView* view = _view.Get()) view->SetActive(rotate);
}

engine::Task<void> RepairCar::CameraHome() {
    if (CameraRepairSelect* cam = _cam.Get()) co_await cam->SetInit();
}

bool RepairCar::CheckRoomFor(const DetailView& part) {
    if (_strip && _strip->HasRoomFor(part.GetDetailData())) return true;
    engine::LogWarning("[RepairCar] '{}' stays on the car: the parts strip has no free cell",
                       part.GetDetailData().Detail);
    RepairView* view = _view.Get();
    FloatingTextSpawner::Spawn(view ? view->stripFullText.GetString() : "No free cell for the part");
    return false;
}

engine::Task<void> RepairCar::HandleClick(engine::Handle<ITarget> targetHandle) {
    ITarget* target = targetHandle.Get();
    if (!target) co_return;
    auto* bolt = dynamic_cast<Bolt*>(target);
    DetailView* detail = _detail.Get();
    const bool boltOfDetail = detail && bolt && HoldsBolt(*detail, bolt);
    // In bolt mode only the bolts of the part in work count.
    if (detail && !boltOfDetail) co_return;
    engine::LogInfo("OnClickPointer");
    const int stage = TutorialManager::CurrentStage();
    if (auto* part = dynamic_cast<DetailView*>(target)) {
        co_await ClickPart(*part);
    } else if (boltOfDetail) {
        engine::LogInfo("Detail != null && target is Bolt bolt && Detail.bolts.Contains(bolt)");
        if (!co_await ClickBolt(detail, bolt, stage)) co_return;
    }
    LoadCarOrder::CheckDetail().Raise();
}

engine::Task<void> RepairCar::ClickPart(DetailView& part) {
    const bool comesOff = part.GetDismantling() == EDismantling::TakeOff || part.IsSet;
    if (comesOff && !CheckRoomFor(part)) co_return;
    _detail = &part;
    if (part.GetDismantling() != EDismantling::UnscrewIt) {
        Begin(DropDetail());
        co_return;
    }
    const engine::Handle<DetailView> handle = &part;
    const unsigned leaves = _leaves;
    if (RepairView* view = _view.Get()) {
        view->TutorialProgress(0);
        view->TutorialProgress(10);
        SetShown(view->GameUi, false);
        SetShown(view->BoltPanel, true);
    }
    SetNotif(true);
    if (CameraRepairSelect* cam = _cam.Get()) {
        engine::GameObject* pose = part.GetCameraTo().Get();
        co_await cam->CamSelect(pose ? &pose->GetTransform() : nullptr);
    }
    // A cancel during the flight has left bolt mode already: the bolts stay hidden
    // and the car keeps turning.
    DetailView* still = handle.Get();
    if (!still || _detail.Get() != still || _leaves != leaves) co_return;
    still->SetBoltsActive(true);
    SetRotate(false);
}

engine::Task<bool> RepairCar::ClickBolt(engine::Handle<DetailView> detailHandle, engine::Handle<Bolt> boltHandle,
                                        int stage) {
    DetailView* detail = detailHandle.Get();
    Bolt* bolt = boltHandle.Get();
    if (!detail || !bolt) co_return false;
    if (detail->IsSet) {
        // Each bolt counts once: a click during its own animation is ignored.
        if (bolt->isAnim) co_return false;
        // The last bolt drops the part: it must find a cell in the strip.
        if (detail->BoltCheck - _unscrewing <= 1 && !CheckRoomFor(*detail)) co_return false;
        engine::LogInfo("Detail.start anim ");
        ++_unscrewing;
        co_await bolt->PlayUnscrewAnimation();
        --_unscrewing;
        engine::LogInfo("Detail.SetBoltActive false");
        detail = detailHandle.Get();
        bolt = boltHandle.Get();
        if (!detail || !bolt || _detail.Get() != detail) {
            engine::LogInfo("[RepairCar] the part left bolt mode while its bolt turned: the bolt is not counted");
            co_return false;
        }
        detail->SetBoltActive(false, bolt->GetId());
        detail->BoltCheck -= 1;
        if (detail->BoltCheck <= 0) {
            Begin(DropDetail());
        } else {
            engine::LogInfo("Detail.BoltCheck > 0");
        }
        co_return true;
    }
    engine::LogInfo("(Detail.IsSet = {}", detail->IsSet ? "True" : "False");
    detail->SetBoltActive(false, bolt->GetId());
    detail->BoltCheck += 1;
    if (detail->BoltCheck < detail->GetCountBolt()) co_return true;
    detail->CloseBolt();
    SetNotif(false);
    detail->BoltCheck = detail->GetCountBolt();
    // Fitted as soon as the last bolt is in, so a scene that ends during the
    // camera's return does not take the finished part off again.
    detail->IsSet = true;
    ShowGameUi();
    co_await CameraHome();
    if (DetailView* fitted = detailHandle.Get()) {
        fitted->GetGameObject().SetActive(true);
        if (_detail.Get() == fitted) _detail.Reset();
    }
    PlaySound();
    if (stage == 4 || stage == 14) {
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ExternalTrigger();
    }
    co_return true;
}

engine::Task<void> RepairCar::DropDetail() {
    DetailView* part = _detail.Get();
    if (!part) co_return;
    const engine::Handle<DetailView> handle = part;
    engine::LogInfo("DropDetail");
    ++_leaves;
    if (!_strip || !_strip->HasRoomFor(part->GetDetailData())) {
        // Filled while the bolts came out (the bench returns parts on its own):
        // the part stays on, screwed in again, rather than vanish.
        CheckRoomFor(*part);
        part->CloseBolt();
        part->BoltCheck = part->GetCountBolt();
        part->SetBoltsActive(false);
        SetNotif(false);
        ShowGameUi();
        _detail.Reset();
        co_await CameraHome();
        co_return;
    }
    SetNotif(false);
    part->CloseBolt();
    part->BoltCheck = 0;
    part->IsSet = false;
    part->GetGameObject().SetActive(false);
    // The strip takes the part before anything waits: at the scene's end the
    // strip saves, and the camera mover goes, before a later hand-over would run.
    LoadCarOrder::SetSelectDetail(part->GetDetailData());
    _strip->AddResourceNotif();
    const bool replacement = part->GetDetailData().BreakType == EBreak::Replacement;

    co_await CameraHome();

    ShowGameUi();
    if (RepairView* view = _view.Get()) {
        view->TutorialProgress(1);
        view->TutorialProgress(6);
        view->TutorialProgress(11);
    }
    const int shopTutorial = SaveLoad::GetInt(RepairView::kShopTutorialKey, 0);
    engine::LogInfo("ShopTutorial = {}", shopTutorial);
    if (shopTutorial == 0 && replacement) {
        if (RepairView* view = _view.Get()) view->StartShopTutorial();
        engine::LogInfo("Start Shop Tutorial");
    }
    PlaySound();
    if (DetailView* dropped = handle.Get()) {
        for (const auto& bolt : dropped->GetBolts())
            if (Bolt* b = bolt.Get()) b->isAnim = false;
        if (_detail.Get() == dropped) _detail.Reset();
    }
    engine::LogInfo("_isBoltAnimating false - DropDetail");
}

engine::Task<void> RepairCar::Cancel() {
    DetailView* part = _detail.Get();
    if (!part) co_return;
    engine::LogInfo("Detail =  {}", part->GetGameObject().Name());
    for (const auto& bolt : part->GetBolts()) {
        const Bolt* b = bolt.Get();
        if (!b) continue;
        engine::LogInfo("Detail.bolts[i].isAnim {}", b->isAnim ? "True" : "False");
        // Bolt mode is not left while a bolt turns.
        if (b->isAnim) co_return;
    }
    engine::LogInfo("_view.CancelButton.onClick");
    BeginLeaving(*part);
    co_await CameraHome();
    // The repair bolt panel goes too: a part being screwed on stays placed, unfitted.
    ShowGameUi();
    FinishLeaving();
}

engine::Task<void> RepairCar::ExitBoltMode() {
    DetailView* part = _detail.Get();
    if (!part) co_return;
    engine::LogInfo("ExitBoltMode");
    BeginLeaving(*part);
    co_await CameraHome();
    if (RepairView* view = _view.Get()) {
        SetShown(view->GameUi, true);
        SetShown(view->BoltPanel, false);
    }
    FinishLeaving();
}

void RepairCar::BeginLeaving(DetailView& part) {
    ++_leaves;
    SetNotif(false);
    // Its bolts hide; the bolt counter and slots stay, so the part resumes where it stopped.
    for (const auto& bolt : part.GetBolts())
        if (Bolt* b = bolt.Get()) b->SetActive(false);
}

void RepairCar::FinishLeaving() {
    _detail.Reset();
    LoadCarOrder::CheckDetail().Raise();
}

}  // namespace game
