#pragma once
// The hub of the repair scene: builds the order's car from the car catalogue,
// applies its damage, restores the fitting of the car being repaired, and
// holds the state the scene's other components share (the order, the car's
// parts, the part handed to the strip, the check event, the done test). It
// also keeps the car's part state under a "details_car" key so the car on its
// lift shows the same state.
//
// The shared state is static because the scene is open at most once at a
// time; it outlives the scene (the lift station reads the parts at the end of
// the frame that closes it), so every part reference is a handle that reads as
// none once the scene is gone, and the statics reset with every world.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cars/parts/detail_data.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/task.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"

namespace engine {
class Transform;
class Button;
}  // namespace engine

namespace game {

struct Order;
struct Detail;
struct SendAddScene;
class DetailView;
class CarSelector;
class RepairPrecenter;

class LoadCarOrder final : public engine::Component, public engine::IInjectable {
public:
    // --- Shared scene state ---------------------------------------------------
    /// The live loader; none before the scene builds one and after it is gone.
    static engine::Handle<LoadCarOrder> instance();
    /// The order being repaired; null when the scene was opened without one.
    static std::shared_ptr<const Order> GetOrder();
    /// The part record the next hand-over to the strip takes. Reading or
    /// writing raises CheckDetail first. A copy, never the car part's own
    /// record, so the strip's changes never reach a fitted part.
    static std::optional<DetailData> SelectDetail();
    static void SetSelectDetail(std::optional<DetailData> detail);
    /// Raised whenever the car's parts may have changed; listeners stay cheap
    /// (it is raised every frame of a drag). Cleared when the loader goes.
    static engine::Event<>& CheckDetail();
    /// Maximum speed, weight, style score of the fitted parts.
    static engine::Event<int, int, int>& ChangeStatAction();

    /// Raises CheckDetail, then: every part fitted and none broken.
    static bool IsDone();
    /// Parts whose record is broken, fitted or not (a broken part lying in the
    /// strip still counts: its view is still one of the car's parts).
    static int CountBreak();
    /// Identifiers of the parts that are broken or not fitted, in part order.
    static std::vector<std::string> GetRemainingDetailIDs();
    /// The part names the order's shop sells; empty without order or shop.
    static std::vector<std::string> GetCurrentDetailIDs();
    /// The first part with this identifier; none when absent.
    static engine::Handle<DetailView> FindOnName(const std::string& name);
    /// The template's own record of that part (as the car was built); null when absent.
    static const DetailData* FindOnNameDetailData(const std::string& name);
    /// Every part highlights its damage while the highlight is on, plain otherwise.
    static void UpSelect();
    static bool IsSelect();
    /// Raises ChangeStatAction after 200 ms when it has listeners.
    static void SumAllStat();
    static int GetMaxSpeedCar();
    static int GetWeightCar();
    static int GetStyleScoreCar();

    /// Every part of the built car, inactive ones included, in hierarchy order.
    /// Handles of destroyed parts read as none.
    static const std::vector<engine::Handle<DetailView>>& Details();

    // --- Scene fields ---------------------------------------------------------
    /// Name of the tuning parts catalogue resource.
    std::string config = "TuningDetailsConfig";
    engine::Handle<engine::Transform> carTarget;
    /// Name of the car catalogue resource.
    std::string carData = "CarsData";
    /// The highlight button; its press is wired to Select() in the scene.
    engine::Handle<engine::Button> btnSelect;

    /// The built car's root; none before the car is built. The presenter takes
    /// it from here in its Initialize (the car is built in this loader's Awake,
    /// which runs before the container initializes).
    engine::Handle<CarSelector> Car() const { return _car; }
    /// The part-state key of this order; empty without an order.
    const std::string& CarDetailsSaveKey() const { return _carDetailsSave; }

    void Select();
    /// Writes the part-state record under the key and saves the store at once.
    /// Nothing without parts or key, and nothing once a done close deleted the key.
    void SaveDetails();
    /// The scene closed: done deletes the key for good; not done writes the
    /// part state now, before the lift rebuilds its car from it.
    void CheckClose(AdaptiveSceneController::SceneResult result);

    void Inject(engine::DiContainer& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Describe(engine::TypeBuilder<LoadCarOrder>& t);

    /// The part-state record: one entry per part of the car, in part order.
    struct DetailsData {
        DetailData DetailBreak;
        /// The part is fitted on the car.
        bool IsSet = false;
        static void Describe(engine::TypeBuilder<DetailsData>& t) {
            t.Field("DetailBreak", &DetailsData::DetailBreak);
            t.Field("IsSet", &DetailsData::IsSet);
        }
    };
    struct SerializableDetailsList {
        std::vector<DetailsData> details;
        static void Describe(engine::TypeBuilder<SerializableDetailsList>& t) {
            t.Field("details", &SerializableDetailsList::details);
        }
    };
    /// The record SaveDetails writes, from the parts as they are now.
    static SerializableDetailsList MakePartState();

private:
    void BuildCar(const SendAddScene& data);
    void ApplyDamage(const std::vector<Detail>& breakdowns);
    engine::Routine RestoreFitting(std::string carId);
    engine::Routine UpSelectLater();

    std::string _carDetailsSave;
    /// Owned by the scene's container, which lives exactly as long as this scene.
    RepairPrecenter* _repairPrecenter = nullptr;
    engine::Handle<CarSelector> _car;
    bool _isDelete = false;
    engine::Handle<AdaptiveSceneController> _closeSource;
};

}  // namespace game
