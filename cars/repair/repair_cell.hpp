#pragma once
// The repair bench: a part whose damage is Repair, dragged from the parts
// strip onto the bench, is repaired for money over a fixed time and goes back
// to the strip intact.
//
// The bench takes the drop itself. The engine hands the drop to the bench
// before the dragged view's own end of drag; so the bench decides, pays and
// moves the unit in that one call, and tells the dragged view the drop was
// handled. A part it refuses (not repairable, no money, the bench busy) never
// leaves its strip slot.
#include <memory>
#include <optional>

#include "cars/parts/detail_data.hpp"
#include "cars/repair/part_strip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/task.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "frame/localization/translatable_string.hpp"

namespace engine {
class Slider;
class TextGraphic;
}  // namespace engine

namespace game::Inventory {
class InteractiveCell;
}

namespace game {

class Coins;
class ViewInventory;

class RepairCell final : public engine::Component, public engine::IDropHandler, public engine::IInjectable {
public:
    /// Seconds of game time one repair takes.
    float timeRepair = 3.f;
    /// The highlight while a repairable part is dragged (RepairPlane, mainRepairPlane) and the
    /// progress display (repairPlane).
    engine::Handle<engine::GameObject> RepairPlane;
    engine::Handle<engine::GameObject> repairPlane;
    engine::Handle<engine::GameObject> mainRepairPlane;
    /// The bench's slot view that holds the part under repair.
    engine::Handle<Inventory::InteractiveCell> cell;
    /// Progress, 0 to 1.
    engine::Handle<engine::Slider> slider;
    /// Money per repair.
    int cost = 20;
    engine::Handle<engine::TextGraphic> costRepair;
    /// The scene's parts strip and wallet; the scene's container gives them when the scene sets none.
    engine::Handle<ViewInventory> _inventory;
    engine::Handle<Coins> _coins;
    /// The bench's idle hint, hidden when a repair begins.
    engine::Handle<engine::GameObject> Animations;
    /// Toast when a repaired part cannot go back because the strip is full.
    TranslatableString stripFullText;

    /// Whether the bench takes what is being dragged: a part of the strip whose damage is Repair.
    /// While idle the dragged part's record becomes the bench's record.
    bool IsClose();
    /// A repair is running, or a repaired part waits for room in the strip.
    bool IsBusy() const { return _isRepair || _waitingForRoom; }
    /// The record of the part on the bench; none when the bench is empty.
    const std::optional<DetailData>& DetailOnBench() const { return _detailData; }

    void OnDrop(engine::PointerEventData& eventData) override;
    /// Hands parts back through `strip` instead of `_inventory` (tests).
    void UseStrip(std::unique_ptr<IRepairStrip> strip) { _strip = std::move(strip); }

    void Inject(engine::DiContainer& container) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<RepairCell>& t);

private:
    engine::Routine Repair();
    /// Hands the bench's part back to the strip; false (toast, part kept) when the strip is full.
    bool ReturnPart();
    /// The scene closes: a paid repair is finished at once and the part goes back.
    void OnSceneClosed(std::optional<bool> result);
    bool StripHasRoom();
    IRepairStrip* Strip();
    /// The record of the part being dragged out of the strip; none when nothing is dragged.
    std::optional<DetailData> DraggedPart() const;
    void ShowPlanes(bool highlight, bool progress);
    void SetProgress(float value);

    bool _isMouseOver = false;
    bool _isRepair = false;
    bool _waitingForRoom = false;
    std::optional<DetailData> _detailData;
    std::unique_ptr<IRepairStrip> _strip;
    engine::Subscription _sceneClosed;
};

}  // namespace game
