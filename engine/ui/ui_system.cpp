/*
 * Keeps the lists of enabled interface components and runs them in a fixed order: canvases are
 * fitted first, layout follows, and in the input phase the event system handles the pointer last,
 * on up-to-date rectangles. Rendering repeats the first two steps. Changes to graphics or canvases
 * raise a structure counter, and the per-canvas graphic lists are rebuilt only when someone asks
 * for them with an old stamp. DrawsAfter gives the drawing order from the transform tree alone.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/layout_interfaces.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
// Keeps the order of the remaining items and does nothing when the item is absent.
template <typename T>
void Erase(std::vector<T*>& v, T* item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}
}  // namespace

UiSystem& EnsureUiSystem(World& world) {
    if (auto* ui = world.GetSystem<UiSystem>()) return *ui;
    return world.AddSystem(std::make_unique<UiSystem>(world));
}

glm::vec2 UiSystem::ScreenSizeOf(World& world) {
    const glm::ivec2 s = world.Input().ScreenSize();
    if (s.x <= 0 || s.y <= 0) return kFallbackScreen;
    return glm::vec2(s);
}

// A canvas is fitted again only when something its fit reads has changed since
// (the screen, the scaler, the canvas or its rect): in the input pass for the
// new frame's screen, before drawing for whatever Update changed.
void UiSystem::InputEvents(World&) {
    FitCanvases(true);
    RunLayout();
    if (EventSystem* es = CurrentEventSystem()) es->Process();
}

void UiSystem::Render(World&) {
    FitCanvases(true);
    RunLayout();
}

void UiSystem::UpdateCanvases() { FitCanvases(false); }

void UiSystem::FitCanvases(bool changedOnly) {
    const glm::vec2 screen = ScreenSize();
    // By index, without a copy: fitting runs no component code, and were the list
    // to grow meanwhile, the index stays valid.
    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        Canvas& c = *_canvases[i];
        if (changedOnly && c.FitIsCurrent(screen, _structure)) continue;
        c.Fit(screen, _structure);
    }
}

void UiSystem::RunLayout(const RectTransform* root) {
    struct Item {
        ILayoutController* controller;
        ILayoutElement* element;  // the group's own size input; null for fitters
        int depth;
        bool self;
    };
    // Collected before any controller runs, so one registered during the pass waits for the next.
    std::vector<Item> items;
    items.reserve(_layout.size());
    for (const LayoutEntry& e : _layout) {
        const Transform& t = e.component->GetTransform();
        if (root && !t.IsChildOf(root)) continue;
        items.push_back({e.controller, dynamic_cast<ILayoutElement*>(e.component), DepthOf(t),
                         dynamic_cast<ILayoutSelfController*>(e.controller) != nullptr});
    }
    if (items.empty()) return;
    // Placement runs parents first, and on one object the self-sizing controller first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        // Entries equal in depth and kind stay in registration order, because the sort is stable.
        return a.self && !b.self;
    });
    // Width is finished for the whole set before height starts, so a height may depend on the
    // final width.
    for (int axis = 0; axis < 2; ++axis) {
        // Sizes run children first: a group's size depends on its children's.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->element) continue;
            if (axis == 0)
                it->element->CalculateLayoutInputHorizontal();
            else
                it->element->CalculateLayoutInputVertical();
        }
        for (const Item& item : items) {
            if (axis == 0)
                item.controller->SetLayoutHorizontal();
            else
                item.controller->SetLayoutVertical();
        }
    }
}

// The first entry is the current one, so es moves to the front and the others keep their order; an
// unregistered es is ignored.
void UiSystem::SetCurrentEventSystem(EventSystem& es) {
    auto it = std::find(_eventSystems.begin(), _eventSystems.end(), &es);
    if (it == _eventSystems.end()) return;
    _eventSystems.erase(it);
    _eventSystems.insert(_eventSystems.begin(), &es);
}

void UiSystem::AddGraphic(Graphic& g) {
    if (g._registryIndex >= 0) return;
    g._registryIndex = static_cast<std::int32_t>(_graphics.size());
    _graphics.push_back(&g);
    StructureChanged();
}

// Fills the gap with the last graphic instead of shifting the list: removing B from A, B, C, D
// leaves A, D, C, with D now at index 1.
void UiSystem::RemoveGraphic(Graphic& g) {
    if (g._registryIndex < 0) return;
    const auto i = static_cast<std::size_t>(g._registryIndex);
    Graphic* last = _graphics.back();
    _graphics[i] = last;
    last->_registryIndex = static_cast<std::int32_t>(i);
    _graphics.pop_back();
    // Has to follow the move: when g is itself the last entry, the lines above write i back into
    // it.
    g._registryIndex = -1;
    StructureChanged();
}

void UiSystem::AddCanvas(Canvas& c) {
    if (std::find(_canvases.begin(), _canvases.end(), &c) == _canvases.end()) _canvases.push_back(&c);
    StructureChanged();
}

void UiSystem::RemoveCanvas(Canvas& c) {
    Erase(_canvases, &c);
    // A removed canvas is no longer visited by the rebuild, so its list is emptied here.
    c._graphics.clear();
    StructureChanged();
}

void UiSystem::AddRaycaster(GraphicRaycaster& r) {
    if (std::find(_raycasters.begin(), _raycasters.end(), &r) == _raycasters.end()) _raycasters.push_back(&r);
}

void UiSystem::RemoveRaycaster(GraphicRaycaster& r) { Erase(_raycasters, &r); }

void UiSystem::AddLayoutController(Component& c, ILayoutController& controller) {
    for (const LayoutEntry& e : _layout)
        if (e.component == &c) return;
    _layout.push_back({&c, &controller});
}

void UiSystem::RemoveLayoutController(Component& c) {
    _layout.erase(
        std::remove_if(_layout.begin(), _layout.end(), [&](const LayoutEntry& e) { return e.component == &c; }),
        _layout.end());
}

void UiSystem::AddEventSystem(EventSystem& es) {
    if (std::find(_eventSystems.begin(), _eventSystems.end(), &es) == _eventSystems.end()) _eventSystems.push_back(&es);
}

void UiSystem::RemoveEventSystem(EventSystem& es) { Erase(_eventSystems, &es); }

// All lists are emptied before the graphics are handed out again; a graphic with no canvas above
// it lands in none.
void UiSystem::RebuildCanvasLists() {
    for (Canvas* c : _canvases) c->_graphics.clear();
    for (Graphic* g : _graphics) {
        g->RefreshHierarchyCache();
        if (g->_canvas) g->_canvas->_graphics.push_back(g);
    }
    _listsStamp = _structure;
}

const std::vector<Graphic*>& UiSystem::GraphicsOf(Canvas& canvas) {
    // The stamp starts at 0 and the counter at 1, so the first call builds the lists; several
    // changes in a row cost one rebuild.
    if (_listsStamp != _structure) RebuildCanvasLists();
    return canvas._graphics;
}

// Lifts the deeper transform to the other's depth, then climbs both until they share a parent, and
// compares those two siblings. Meeting the other transform on the way settles it: the descendant
// draws later. Equal arguments give false, as a strict ordering needs.
bool UiSystem::DrawsAfter(const Transform& a, const Transform& b) {
    if (&a == &b) return false;
    const Transform* x = &a;
    const Transform* y = &b;
    int dx = DepthOf(a);
    int dy = DepthOf(b);
    while (dx > dy) {
        x = x->Parent();
        --dx;
        if (x == &b) return true;  // b is above a
    }
    while (dy > dx) {
        y = y->Parent();
        --dy;
        if (y == &a) return false;
    }
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    if (const Transform* parent = x->Parent()) {
        for (const Transform* c : parent->Children()) {
            if (c == x) return false;
            if (c == y) return true;
        }
        return false;
    }
    // Both are roots here, with no parent whose children could be walked.
    return x->GetSiblingIndex() > y->GetSiblingIndex();
}

}  // namespace engine
