/*
 * Carries one stack through a drag, from the pointer going down to the drop being accepted or
 * refused. OnBeginDrag decides whether the drag counts and dresses the drag image. OnDrag and
 * Update then move that image, and OnEndDrag hands over to PlaceItem. PlaceItem finds the slot
 * under the last recorded pointer position and finishes in TakeOneUnit when a rule accepts the
 * unit, or in Refuse when none does. The flags _dragAccepted and _dropHandled tie these calls
 * together, because a drag can be rejected at its start or settled by a drop receiver before its
 * end arrives.
 */
#include "player/inventory/interactive_cell.hpp"

#include <array>
#include <utility>
#include <vector>

#include "cars/inventory/view_inventory.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/ui_system.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/factory_cell.hpp"
#include "player/inventory/inventory_links.hpp"

namespace game::Inventory {

namespace {

constexpr std::array<std::string_view, 4> kStackableKeys = {"Morihuana", "ZipBag", "Morihuana_ZipBag", "GasCan"};

// PlaceItem uses this to pick the slots over which a drop also deselects the view and empties the
// hand.
bool TakesFromInventoryRole(std::string_view role) {
    return role == kSavedInventory || role == kCraftCells || role == kSavedInventoryBot;
}

engine::Canvas* RootOf(engine::Canvas* canvas) { return canvas ? canvas->RootCanvas() : nullptr; }

}  // namespace

bool InteractiveCell::IsStackable(std::string_view key) {
    for (std::string_view k : kStackableKeys)
        if (k == key) return true;
    return false;
}

CellAction* InteractiveCell::Owner() const { return OwnerCell.Get(); }
ViewInventory* InteractiveCell::Grid() const { return _view.Get(); }

// Fills only the handles that are still empty, so references set beforehand survive.
void InteractiveCell::Awake() {
    if (!_rect) _rect = GetGameObject().ReplaceTransform<engine::RectTransform>();
    if (!img) img = GetComponent<engine::Image>();
    if (!_canvas) {
        // The search starts at the parent, so it does not begin with a canvas on the view's own
        // object.
        if (engine::Transform* up = GetTransform().Parent())
            _canvas = up->GetGameObject().GetComponentInParent<engine::Canvas>(true);
    }
    if (!_cg) {
        _cg = GetComponent<engine::CanvasGroup>();
        if (!_cg) _cg = GetGameObject().AddComponent<engine::CanvasGroup>();
    }
}

void InteractiveCell::Create(engine::Canvas* canvas, CellAction* owner, int /*index*/, ViewInventory* viewInventory) {
    _view = viewInventory;
    _rect = GetGameObject().ReplaceTransform<engine::RectTransform>();
    if (!_cg) _cg = GetGameObject().AddComponent<engine::CanvasGroup>();
    _canvas = canvas;
    OwnerCell = owner;
    if (owner) _originalParent = &owner->GetTransform();
    // Read before the SetParent below, which can change the local position. Both home values are
    // only a start: an accepted drag overwrites them through SaveOriginalTransform.
    const glm::vec3 local = GetTransform().LocalPosition();
    _originalAnchoredPos = {local.x, local.y};
    if (canvas) GetTransform().SetParent(&canvas->GetTransform(), true);
    if (!_dragClone && viewInventory) _dragClone = viewInventory->DragCell();
}

// Leaves Count and _view as they were and clears Name, so callers must set the item and the count
// afterwards, as MakeSingleUnitView does.
InteractiveCell* InteractiveCell::CreateDef(engine::Canvas* plane, CellAction* owner) {
    Name.clear();
    _canvas = plane;
    if (!_cg) _cg = GetGameObject().AddComponent<engine::CanvasGroup>();
    OwnerCell = owner;
    if (owner) GetTransform().SetPosition(owner->GetTransform().Position());
    return this;
}

void InteractiveCell::SetView(const ViewItem& sprite, std::string_view key) {
    engine::LogError("Key: {} Sprite:  {}", key, sprite.icon);
    // Block and Name are stored before UpdateView, so an override that draws from them sees the
    // new item. Count is not touched here.
    Block = sprite;
    Name = std::string(key);
    UpdateView();
    if (CellAction* owner = Owner()) owner->SetActiveCell();
    if (IRepairSceneLink* repair = Link<IRepairSceneLink>::Get()) repair->SumAllStat();
}

// Stores any value, zero and negatives included. The listeners get the name held at this moment,
// so a caller that changes both must set the name first.
void InteractiveCell::SetCount(int value) {
    Count = value;
    UpdateView();
    ViewInventory* grid = Grid();
    CellAction* owner = Owner();
    if (grid && owner && !grid->OnSlotChanged.Empty()) grid->RaiseSlotChanged(owner->ID, Name, Count);
}

void InteractiveCell::AddCount(int value) {
    engine::LogInfo("Curentcount AddCount = {}", Count);
    engine::LogInfo("Added AddCount = {}", value);
    Count += value;
    UpdateView();
}

// The name goes first, so listeners hear of an empty name with count 0. The object is hidden last.
void InteractiveCell::Clear() {
    Name.clear();
    SetCount(0);
    GetGameObject().SetActive(false);
}

void InteractiveCell::ClearView() {
    ViewInventory* grid = Grid();
    CellAction* owner = Owner();
    // Raised while the name is still known. For a slot holding "GasCan" listeners get "GasCan"
    // with 0 here, then an empty name with 0 from SetCount below; Clear sends only the second.
    if (grid && owner) grid->RaiseSlotChanged(owner->ID, Name, 0);
    Name.clear();
    SetCount(0);
    SetSelected(false);
    ClearIcon();
}

void InteractiveCell::ClearDropZone() {
    Clear();
    HideDragImage();
}

void InteractiveCell::SetSelected(bool selected) {
    if (engine::GameObject* border = _border.Get()) border->SetActive(selected);
}

void InteractiveCell::SeletTransform() { SaveOriginalTransform(); }

// Records the pair that Refuse restores. Without a rect the earlier position is kept.
void InteractiveCell::SaveOriginalTransform() {
    _originalParent = GetTransform().Parent();
    if (engine::RectTransform* rt = _rect.Get()) _originalAnchoredPos = rt->AnchoredPosition();
}

// Two empty views count as equal, so PlaceItem checks for an empty name before it asks.
bool InteractiveCell::IsEquals(const InteractiveCell* other) const { return other && other->Name == Name; }

void InteractiveCell::SwapWholeStacks(CellAction* src, CellAction* dst) {
    if (!src || !dst) return;
    // Both views are read before either slot is written; otherwise the first SetResource could
    // lose one of them. Either may be null and is passed on as such.
    InteractiveCell* fromSrc = src->Resource();
    InteractiveCell* fromDst = dst->Resource();
    src->SetResource(fromDst);
    if (fromDst && fromDst->Name.empty()) fromDst->Clear();
    dst->SetResource(fromSrc);
}

bool InteractiveCell::IsInCarDropBox(glm::vec2 mouse, glm::vec2 screen, float scaleFactor) {
    const glm::vec2 box = kCarDropBox * scaleFactor;
    // On a 1920x1080 screen at scale 1 the lower corner is (960 - 550, 540 - 500) = (410, 40), so
    // x runs from 410 up to 1510 and y from 40 up to 1040. At scale 2 the corner is (-140, -460)
    // and the box covers the whole screen.
    const glm::vec2 low = screen * 0.5f - box * 0.5f;
    return mouse.x >= low.x && mouse.x < low.x + box.x && mouse.y >= low.y && mouse.y < low.y + box.y;
}

// ---- drag ----

InteractiveCell* InteractiveCell::TakeDragImage() {
    // A drag image that is already set wins; the grid is asked only when the handle is empty, and
    // its answer is kept for later calls.
    if (!_dragClone) {
        if (ViewInventory* grid = Grid()) _dragClone = grid->DragCell();
    }
    InteractiveCell* drag = _dragClone.Get();
    // A view that is its own drag image gets null, so it never dresses or hides itself as one.
    return drag == this ? nullptr : drag;
}

void InteractiveCell::PassPointer(bool pass) {
    // The group and the image are switched together, and either may be missing.
    if (engine::CanvasGroup* cg = _cg.Get()) cg->blocksRaycasts = !pass;
    if (engine::Image* image = img.Get()) image->raycastTarget = !pass;
}

void InteractiveCell::MoveDragImage(const engine::PointerEventData& eventData) {
    InteractiveCell* drag = _dragClone.Get();
    if (!drag || drag == this) return;
    engine::Canvas* canvas = RootOf(_canvas.Get());
    // On an overlay canvas screen pixels serve directly as world positions, so no camera is
    // needed. Other modes convert the point into the root canvas rectangle first.
    if (!canvas || canvas->GetRenderMode() == engine::RenderMode::ScreenSpaceOverlay) {
        drag->GetTransform().SetPosition(glm::vec3(eventData.position, 0.f));
        return;
    }
    glm::vec2 local{0.f};
    // When the conversion fails the image stays where it was. The result is local to the root
    // canvas, so it fits a drag image whose parent shares that space.
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas->GetRectTransform(), eventData.position,
                                                                        canvas->EventCamera(), local))
        drag->GetTransform().SetLocalPosition(glm::vec3(local, 0.f));
}

void InteractiveCell::OnBeginDrag(engine::PointerEventData& eventData) {
    // Returning before _dragAccepted is set makes the later OnDrag and OnEndDrag of this gesture
    // do nothing.
    if (isRay || Name.empty() || Count <= 0) return;
    SaveOriginalTransform();
    isDrag = true;
    _dragAccepted = true;
    // A throw that took the last unit hides the view, which then hears no end of drag to use up
    // this mark. Resetting it here keeps it from cancelling the next drop.
    _dropHandled = false;
    _lasteventdata = {eventData.pointerId, eventData.position};
    _hasLastEvent = true;
    // The source lets the pointer through so that the slot under the finger gets the drop.
    PassPointer(true);
    InteractiveCell* drag = TakeDragImage();
    // The drag stays accepted without an image, so the drop rules still apply at its end.
    if (!drag) return;
    drag->GetGameObject().SetActive(true);
    drag->PassPointer(true);
    // SetView below activates the owner's slot, so the drag image borrows the source's owner.
    drag->OwnerCell = OwnerCell;
    drag->SetView(Block, Name);
    // The drag image always shows one unit. It stands for no slot, so no grid hears of it.
    drag->Count = 1;
    drag->UpdateView();
    if (engine::RectTransform* dragRect = drag->_rect.Get()) {
        // With both anchors at one point the size delta is the full size, so a 60x60 view gives a
        // 60x60 image. The centred pivot puts its middle under the pointer.
        dragRect->SetAnchorMin({0.5f, 0.5f});
        dragRect->SetAnchorMax({0.5f, 0.5f});
        dragRect->SetPivot({0.5f, 0.5f});
        if (engine::RectTransform* own = _rect.Get()) dragRect->SetSizeDelta(own->Rect().Size());
    }
    MoveDragImage(eventData);
    // Runs after the general set-up, so the part given to the drag image is not followed by
    // another SetView.
    if (auto* part = dynamic_cast<ICarPartStack*>(this)) part->SelectForDrag(*drag);
}

void InteractiveCell::OnDrag(engine::PointerEventData& eventData) {
    if (isRay || !_dragAccepted) return;
    _lasteventdata = {eventData.pointerId, eventData.position};
    _hasLastEvent = true;
    // Reached when no image was found at the start or it was destroyed since. A newly found one is
    // only shown here; it starts to move with the next event or Update.
    if (!_dragClone) {
        if (InteractiveCell* drag = TakeDragImage()) {
            drag->GetGameObject().SetActive(true);
            drag->PassPointer(true);
        }
        return;
    }
    MoveDragImage(eventData);
}

void InteractiveCell::Update() {
    if (!isDrag) return;
    if (_hasLastEvent) {
        // MoveDragImage reads nothing but the position, so a bare event is enough to keep the
        // image on the pointer in frames without a drag event.
        engine::PointerEventData at;
        at.position = _lasteventdata.position;
        MoveDragImage(at);
    }
    // Stops only the following per frame. _dragAccepted is left alone, so OnEndDrag can still
    // place the stack.
    if (GetWorld().Input().GetMouseButtonUp(0)) isDrag = false;
}

void InteractiveCell::OnEndDrag(engine::PointerEventData& eventData) {
    if (isRay) return;
    isDrag = false;
    // A drag that never started (an empty or zero-count stack) places nothing.
    if (!std::exchange(_dragAccepted, false)) return;
    _lasteventdata = {eventData.pointerId, eventData.position};
    _hasLastEvent = true;
    engine::LogError("Place");
    engine::LogError("[InteractiveCell] OnEndDrag called! pointerId={}", eventData.pointerId);
    // Missing references are only reported; the drop goes on.
    if (!_cg) engine::LogInfo(" _cg==null");
    if (!img) engine::LogInfo(" img==null");
    if (!_canvas) engine::LogInfo(" _canvas==null");
    if (!_border) engine::LogInfo(" _border==null");
    if (!Link<IHandLink>::Get()) engine::LogInfo(" selectWeapon==null");
    if (!OwnerCell) engine::LogInfo(" OwnerCell==null");
    else if (!OwnerCell->_view) engine::LogInfo(" OwnerCell._view==null");
    PlaceItem();
}

void InteractiveCell::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    // The view is passed on even when it is empty; sorting that out is left to the hotbar.
    if (IHotbarLink* hotbar = Link<IHotbarLink>::Get()) hotbar->OnCellClicked(*this);
}

void InteractiveCell::OnPointerClick(engine::PointerEventData& /*eventData*/) {}

// ---- drop ----

void InteractiveCell::PlaceItem() {
    // A drop receiver (the throw zone) ran before this end of drag and took the stack;
    // taking a unit again here would hand the same unit to a second place.
    if (_dropHandled) {
        _dropHandled = false;
        PassPointer(false);
        Refuse();
        return;
    }

    CellAction* target = nullptr;
    engine::Canvas* canvas = RootOf(_canvas.Get());
    // Without a raycaster the target stays null, and the drop is judged by the car drop box alone.
    engine::GraphicRaycaster* raycaster = canvas ? canvas->GetGameObject().GetComponent<engine::GraphicRaycaster>() : nullptr;
    if (raycaster && _hasLastEvent) {
        engine::PointerEventData probe(engine::EventSystem::Current());
        probe.pointerId = _lasteventdata.pointerId;
        probe.position = _lasteventdata.position;
        std::vector<engine::RaycastResult> hits;
        raycaster->Raycast(probe, hits);
        for (const engine::RaycastResult& hit : hits) {
            engine::GameObject* go = hit.gameObject.Get();
            if (!go) continue;
            // The first hit that leads up to a slot wins; hits on anything else are passed over.
            if (CellAction* slot = go->GetComponentInParent<CellAction>()) {
                target = slot;
                break;
            }
        }
    }

    // Must follow the raycast. Catching the pointer any earlier would let the source view be hit
    // itself, and the target could come out as its own slot.
    PassPointer(false);

    if (target) {
        // Back onto its own slot: nothing moves.
        if (target == Owner()) {
            Refuse();
            return;
        }
        // Runs before the craft and repair rules, so the hand is emptied even when one of them
        // then refuses the drop.
        if (TakesFromInventoryRole(target->indexList)) {
            SetSelected(false);
            if (IHandLink* hand = Link<IHandLink>::Get(); hand && hand->HoldsObject()) hand->EmptyHand();
            engine::LogInfo("targetCA.indexList == \"SavedInventory\" || targetCA.indexList == \"CraftСells\"");
        }
        if (target->IsCraftSlot()) {
            InteractiveCell* held = target->Resource();
            // A hidden view in the craft slot counts as free; only an active one blocks the drop.
            if (held && held->GetGameObject().ActiveSelf()) {
                Refuse();
                return;
            }
            // The copy is made before the stack gives anything up, so a failed copy costs no unit.
            InteractiveCell* unit = MakeSingleUnitView(*target);
            if (!unit) {
                Refuse();
                return;
            }
            target->SetResource(unit);
            TakeOneUnit();
            return;
        }
        if (target->indexList == kRepairZone) {
            engine::LogInfo("targetCA.indexList == RepairZone");
            // The repair slot reuses the view it already has instead of getting a new one, so a
            // slot without a view cannot accept anything.
            InteractiveCell* held = target->Resource();
            if (!held) {
                engine::LogWarning("[InteractiveCell] the repair slot {} holds no view", target->ID);
                Refuse();
                return;
            }
            if (held->Name.empty()) {
                // The item is set before the count, so a listening grid hears the new name
                // together with 1.
                held->SetView(Block, Name);
                held->SetCount(1);
                held->GetGameObject().SetActive(true);
            } else if (held->IsEquals(this)) {
                // A held count of 2 becomes 3, while a source of 5 drops to 4 in TakeOneUnit.
                held->AddCount(1);
            } else {
                Refuse();
                return;
            }
            TakeOneUnit();
            return;
        }
        // Slots of the main, bot and car-parts grids never rearrange by dragging.
        Refuse();
        return;
    }

    // Over no slot: a car part let go over the middle of the screen goes onto the car. The box
    // is laid out in canvas units, so it follows the canvas scaler like the rest of the interface.
    const glm::vec2 screen = engine::UiSystem::ScreenSizeOf(GetWorld());
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    const bool isInArea = IsInCarDropBox(_lasteventdata.position, screen, scale);
    engine::LogInfo("isInArea = {}", isInArea ? "True" : "False");
    auto* part = dynamic_cast<ICarPartStack*>(this);
    // OfferToCar must stay last in this test: it fits the part as it answers, so asking it earlier
    // would fit parts let go outside the box.
    if (isInArea && part && part->OfferToCar()) {
        engine::LogError("PLACE DETAIL");
        if (ITutorialLink* tutorial = Link<ITutorialLink>::Get()) {
            const int stage = tutorial->CurrentStageIndex();
            // A fitted part advances the tutorial only at these two stages; at others it is left
            // alone.
            if (stage == 13 || stage == 3) tutorial->ExternalTrigger();
        }
        engine::LogInfo(
            "OwnerCell.Resource is ViewCellNotifRepair src && CarCell.Instance.AddDetail(src.DetailContent) = True");
        TakeOneUnit();
        return;
    }
    Refuse();
}

void InteractiveCell::TakeOneUnit() {
    // A drop receiver may take the unit mid-drag, and a hidden view hears no end of drag:
    // the view takes the pointer back here, or the slot's next part could never be dragged.
    PassPointer(false);
    // A count of 3 becomes 2 and the view stays. A count of 1 goes through Clear, so Name is empty
    // when this returns.
    if (Count > 1)
        SetCount(Count - 1);
    else
        Clear();
    HideDragImage();
}

void InteractiveCell::Refuse() {
    // If the home was destroyed during the drag, the view keeps its present parent.
    if (engine::Transform* home = _originalParent.Get()) {
        if (GetTransform().Parent() != home) GetTransform().SetParent(home, false);
    }
    // Set after the parent, because an anchored position is relative to it.
    if (engine::RectTransform* rt = _rect.Get()) rt->SetAnchoredPosition(_originalAnchoredPos);
    HideDragImage();
}

void InteractiveCell::HideDragImage() {
    InteractiveCell* drag = _dragClone.Get();
    // Without the second test a view that is its own drag image would wipe its own stack.
    if (!drag || drag == this) return;
    // Straight to the fields: the drag image stands for no slot, so its clearing tells no grid.
    drag->Name.clear();
    drag->Count = 0;
    drag->ClearIcon();
    drag->GetGameObject().SetActive(false);
}

InteractiveCell* InteractiveCell::MakeSingleUnitView(CellAction& target) {
    const engine::GameObject* source = &GetGameObject();
    // The factory's template is preferred; without one this view itself is copied.
    if (FactoryCell* factory = FactoryCell::Instance(); factory && factory->cell) source = &factory->cell->GetGameObject();
    engine::GameObject* copy = GetWorld().Instantiate(*source, target.Rect(), false);
    auto* unit = copy ? copy->GetComponent<InteractiveCell>() : nullptr;
    if (!unit) return nullptr;
    // The unit belongs to the craft slot alone: no grid hears of it.
    unit->_view.Reset();
    // The unit starts outside any drag, whatever state its source was in.
    unit->isDrag = false;
    unit->_dropHandled = false;
    // Has to come before SetView, since CreateDef clears the name.
    unit->CreateDef(_canvas.Get(), &target);
    unit->SetSelected(false);
    unit->SetView(Block, Name);
    unit->SetCount(1);
    // The unit must catch the pointer, or it could not be dragged out of the craft slot.
    unit->PassPointer(false);
    return unit;
}

// The home place and the drag state are not listed; Create and the drag events fill them while the
// game runs.
void InteractiveCell::Describe(engine::TypeBuilder<InteractiveCell>& t) {
    t.Field("img", &InteractiveCell::img);
    t.Field("_dragClone", &InteractiveCell::_dragClone);
    t.Field("isRay", &InteractiveCell::isRay);
    t.Field("_rect", &InteractiveCell::_rect);
    t.Field("_canvas", &InteractiveCell::_canvas);
    t.Field("_cg", &InteractiveCell::_cg);
    t.Field("OwnerCell", &InteractiveCell::OwnerCell);
    t.Field("_view", &InteractiveCell::_view);
    t.Field("Name", &InteractiveCell::Name);
    t.Field("Block", &InteractiveCell::Block);
    t.Field("Count", &InteractiveCell::Count);
    t.Field("_border", &InteractiveCell::_border);
    t.Field("TransferParrent", &InteractiveCell::TransferParrent);
    t.Field("_offset", &InteractiveCell::_offset);
}

}  // namespace game::Inventory
