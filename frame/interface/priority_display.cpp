/*
 * Shows one window at a time by deactivating all the windows in its list and then activating the
 * requested one. Awake turns template names into handles, and Start opens the start window. A
 * title is looked up among the opened windows, then against the start window, then among the
 * templates. All opening ends in the overload that takes a pointer, the only place where the list
 * grows.
 */
#include "frame/interface/priority_display.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

// Done in Awake so that titles can be found before this display's Start. A name that yields no
// window is logged and skipped, and the rest still load.
void PriorityDisplay::Awake() {
    for (const std::string& name : windowsPrefabTemplates) {
        engine::GameObject* tmpl = GetWorld().GetContent().LoadTemplate(name);
        IWindows* window = tmpl ? tmpl->GetComponent<IWindows>() : nullptr;
        if (!window) {
            engine::LogError("PriorityDisplay '{}': template '{}' holds no window", GetGameObject().Name(), name);
            continue;
        }
        windowsPrefab.emplace_back(window);
    }
}

void PriorityDisplay::Start() {
    if (IWindows* start = startWindow.Get()) {
        OpenWindows(start);
    } else {
        engine::LogWarning("PriorityDisplay '{}' has no start window", GetGameObject().Name());
    }
}

IWindows* PriorityDisplay::FindOpened(std::string_view winName) const {
    // Closed windows match too and are reused. A destroyed window gives null here, so its title is
    // copied from a template again.
    for (const engine::Handle<IWindows>& h : _windowsActive)
        if (IWindows* w = h.Get(); w && w->WindowTitle() == winName) return w;
    return nullptr;
}

IWindows* PriorityDisplay::MakeFromTemplate(std::string_view winName) {
    for (const engine::Handle<IWindows>& h : windowsPrefab) {
        IWindows* tmpl = h.Get();
        if (!tmpl || tmpl->WindowTitle() != winName) continue;
        // The first template with the title decides: if its copy fails, null is returned and later
        // templates are not tried.
        engine::GameObject* copy = GetWorld().Instantiate(tmpl->GetGameObject(), &GetTransform());
        IWindows* window = copy ? copy->GetComponent<IWindows>() : nullptr;
        if (!window) engine::LogError("PriorityDisplay: the copy of window '{}' has no window component", winName);
        return window;
    }
    return nullptr;
}

IWindows* PriorityDisplay::OpenWindows(std::string_view winName) {
    IWindows* window = FindOpened(winName);
    // The start window is the scene's own object: asked for by title before this
    // display's Start has opened it, it is that object, never a second copy that
    // Start would then hide behind the original.
    if (IWindows* start = startWindow.Get(); !window && start && start->WindowTitle() == winName) window = start;
    if (!window) window = MakeFromTemplate(winName);
    // Nothing has been hidden yet, so an unknown title leaves the current window on screen.
    if (!window) return nullptr;
    return OpenWindows(window);
}

IWindows* PriorityDisplay::OpenWindows(IWindows* open) {
    if (!open) {
        engine::LogWarning("PriorityDisplay '{}': asked to open no window", GetGameObject().Name());
        return nullptr;
    }
    for (const engine::Handle<IWindows>& h : _windowsActive)
        if (IWindows* w = h.Get()) w->GetGameObject().SetActive(false);
    // Switched off even if it is new to the list, so that the activation below is a real change
    // from off to on.
    open->GetGameObject().SetActive(false);
    const engine::Handle<IWindows> handle(open);
    // Keeps each window in the list once and in its first place: opening A, B and A again leaves
    // A, B.
    if (std::find(_windowsActive.begin(), _windowsActive.end(), handle) == _windowsActive.end())
        _windowsActive.push_back(handle);
    // The window is already in the list by now, so code that runs on activation can find it by
    // title.
    open->GetGameObject().SetActive(true);
    return open;
}

void PriorityDisplay::CloseWindows(IWindows* windows) {
    if (windows) windows->GetGameObject().SetActive(false);
}

void PriorityDisplay::CloseWindows(std::string_view winName) {
    // An unknown title gives null, which the other overload ignores.
    CloseWindows(FindOpened(winName));
}

}  // namespace game
