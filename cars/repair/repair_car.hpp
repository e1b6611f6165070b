#pragma once
// The repair scene's bolt machine. It listens to the scene's pointer clicks: a
// click on a part takes it off at once or brings the camera to it in bolt
// mode; clicks on its bolts unscrew them one by one until the part drops into
// the strip of car parts; a part placed back on the car is screwed on with the
// same clicks. Made by the scene's container, which initializes it when the
// scene starts and disposes it when the scene ends.
//
// Every click runs as its own task; clicks interleave at their waits (the
// camera, a bolt's animation). Tasks end with the scene.
#include <memory>

#include "cars/repair/part_strip.hpp"
#include "engine/core/handle.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/event/event.hpp"
#include "engine/routine/task.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {
class DiContainer;
class World;
}  // namespace engine

namespace game {

class Bolt;
class CameraRepairSelect;
class DetailView;
class ITarget;
class RepairView;

class RepairCar final : public engine::IInitializable, public engine::IDisposable {
public:
    /// The scene's camera mover, view and strip; any of them may be missing (what
    /// uses it then does nothing, and without a strip no part comes off).
    RepairCar(engine::World& world, engine::Handle<CameraRepairSelect> cam, engine::Handle<RepairView> view,
              std::unique_ptr<IPartStrip> strip);
    ~RepairCar() override;
    RepairCar(const RepairCar&) = delete;
    RepairCar& operator=(const RepairCar&) = delete;

    /// The container's way in: the scene's CameraRepairSelect, RepairView and ViewInventory.
    static std::unique_ptr<RepairCar> Create(engine::DiContainer& container);

    /// The part in bolt mode or being screwed on; null when free.
    DetailView* Detail() const;
    /// A part placed on the car from the strip becomes the one to screw on; it starts
    /// from no bolt driven in. Null is ignored.
    void SetDetail(DetailView* v);

    /// The badge of the bolt panel.
    engine::Event<>& NotifCheck() { return _notifCheck; }
    bool IsNotif() const { return _isNotif; }
    void CheckNotif();

    void Initialize() override;
    void Dispose() override;

    /// Leaves bolt mode: bolts hidden, the camera back, the normal interface shown.
    engine::Task<void> ExitBoltMode();
    void PlaySound();

    /// The pointer's click; public for the scene's other click sources.
    void OnClickPointer(ITarget* target);

private:
    engine::Task<void> HandleClick(engine::Handle<ITarget> target);
    engine::Task<void> ClickPart(DetailView& part);
    /// False when the click stopped before the check event.
    engine::Task<bool> ClickBolt(engine::Handle<DetailView> detail, engine::Handle<Bolt> bolt, int stage);
    engine::Task<void> DropDetail();
    engine::Task<void> Cancel();
    /// The first and last steps of cancel and exit: badge off and bolts hidden; free again.
    void BeginLeaving(DetailView& part);
    void FinishLeaving();
    /// Runs a task of this machine; it ends with the scene.
    void Begin(engine::Task<void> task);
    void SetNotif(bool value);
    /// True when the part may come off; otherwise the player is told why.
    bool CheckRoomFor(const DetailView& part);
    /// The interface of the free state: normal panels shown, the car turning.
    void ShowGameUi();
    void SetRotate(bool rotate);
    engine::Task<void> CameraHome();

    engine::World& _world;
    engine::Handle<CameraRepairSelect> _cam;
    engine::Handle<RepairView> _view;
    std::unique_ptr<IPartStrip> _strip;
    engine::Handle<DetailView> _detail;
    engine::Event<> _notifCheck;
    bool _isNotif = false;
    /// Bolts whose unscrew is under way, not yet counted off.
    int _unscrewing = 0;
    /// Counts the ways out of bolt mode begun (cancel, exit, drop), so a click
    /// whose camera flight outlasted one does not enter bolt mode after it.
    unsigned _leaves = 0;
    engine::Subscription _click;
    engine::CancellationTokenSource _alive;
    bool _disposed = false;
};

}  // namespace game
