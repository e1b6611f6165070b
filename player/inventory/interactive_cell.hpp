#pragma once
// The draggable view of one stack in a slot, and the drag rules: what happens
// when the player drags a stack out of a slot and lets go over another slot,
// over the car or over the throw zone.
//
// A drag moves only the grid's shared drag image; the source view stays in
// its slot, lets the pointer through while the drag lasts, and gives up one
// unit when a rule accepts the drop.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "player/inventory/container_view_resource.hpp"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {
class ViewInventory;
}

namespace game::Inventory {

class CellAction;

class InteractiveCell : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerClickHandler {
public:
    /// The design size of the box around the screen centre where a car part is dropped onto
    /// the car, in canvas units: it covers this many pixels at a scale factor of 1.
    static constexpr glm::vec2 kCarDropBox{1100.f, 1000.f};

    /// The view's own image; it stops catching the pointer during a drag.
    engine::Handle<engine::Image> img;
    /// The drag image; when unset, the grid's DragCell is taken at the first drag.
    engine::Handle<InteractiveCell> _dragClone;
    /// Set: the view ignores every drag event.
    bool isRay = false;
    engine::Handle<engine::RectTransform> _rect;
    /// The canvas the drag image moves on.
    engine::Handle<engine::Canvas> _canvas;
    /// Blocks the pointer except during a drag.
    engine::Handle<engine::CanvasGroup> _cg;
    /// The view's home place, where a refused drop puts it back.
    engine::Handle<engine::Transform> _originalParent;
    glm::vec2 _originalAnchoredPos{0.f};
    engine::Handle<CellAction> OwnerCell;
    engine::Handle<ViewInventory> _view;
    /// Item key of the stack; empty when the view is empty.
    std::string Name;
    ViewItem Block;
    int Count = 1;
    /// The selection border.
    engine::Handle<engine::GameObject> _border;
    bool isDrag = false;
    /// Set by the scene; nothing reads them.
    engine::Handle<engine::Transform> TransferParrent;
    glm::vec2 _offset{0.f};

    /// "Morihuana", "ZipBag", "Morihuana_ZipBag" and "GasCan".
    static bool IsStackable(std::string_view key);

    /// Set-up by a car-parts grid: this view of slot `owner` on `canvas` (`index` is not used).
    void Create(engine::Canvas* canvas, CellAction* owner, int index, ViewInventory* viewInventory);
    /// Set-up as an empty view of `owner` drawn on `plane`.
    InteractiveCell* CreateDef(engine::Canvas* plane, CellAction* owner);

    void SetView(const ViewItem& sprite, std::string_view key);
    /// Redraws the view's look (a count view its icon and count; others their own look).
    virtual void UpdateView() {}
    /// Sets the count and tells the car-parts grid the view belongs to.
    void SetCount(int value);
    /// Adds to the count without telling the grid.
    void AddCount(int value);
    /// Empties and hides the view.
    void Clear();
    /// Empties the view (telling the grid first), its border and its look.
    void ClearView();
    /// Drops the view's picture (views with a look of their own override it).
    virtual void ClearIcon() {}
    /// Empties the view, then hides and clears the drag image.
    void ClearDropZone();
    void SetSelected(bool selected);
    void SeletTransform();
    void SaveOriginalTransform();
    /// Same item: equal names (car-part views compare the part too).
    virtual bool IsEquals(const InteractiveCell* other) const;
    /// Gives `src` the view of `dst` and `dst` the old view of `src`.
    static void SwapWholeStacks(CellAction* src, CellAction* dst);

    /// The drop of the drag under way was handled by a drop receiver (the throw zone); the
    /// end of the drag then only puts the view back.
    void MarkDropHandled() { _dropHandled = true; }
    /// Whether `mouse` lies in the car drop box of a `screen`-sized screen whose interface is
    /// drawn at `scaleFactor` (lower edges inclusive, upper edges exclusive).
    static bool IsInCarDropBox(glm::vec2 mouse, glm::vec2 screen, float scaleFactor);

    InteractiveCell* DragImage() const { return _dragClone.Get(); }
    CellAction* Owner() const;
    ViewInventory* Grid() const;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<InteractiveCell>& t);

    /// A rule took the drop: one unit leaves the stack and the drag image goes.
    void TakeOneUnit();
    /// Hides and empties the drag image.
    void HideDragImage();

protected:
    /// The drag image as the grid or this view knows it; shown and set up for a drag.
    InteractiveCell* TakeDragImage();
    /// Lets the pointer reach what lies under the view (true) or catch it again (false).
    void PassPointer(bool pass);
    void MoveDragImage(const engine::PointerEventData& eventData);
    void PlaceItem();
    /// No rule took it: the view goes home, the drag image goes.
    void Refuse();
    /// A slot's own view of one unit of this stack, for a craft slot.
    InteractiveCell* MakeSingleUnitView(CellAction& target);

    /// What the drag rules read of the last drag event (events do not outlive their call).
    struct LastEvent {
        int pointerId = -1;
        glm::vec2 position{0.f};
    };
    LastEvent _lasteventdata;
    bool _hasLastEvent = false;
    bool _dropHandled = false;
    /// A drag this view accepted is under way (the engine still sends drag and end-drag
    /// events for a drag the view refused to start).
    bool _dragAccepted = false;
};

}  // namespace game::Inventory
