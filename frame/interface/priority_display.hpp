#pragma once
// Shows one window of its set at a time. Windows are found by title: first
// among the windows it has opened, else a template is copied under the
// switcher on first use and kept, so each title exists at most once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/interface/i_windows.hpp"

namespace game {

class PriorityDisplay final : public engine::Component {
public:
    /// Window templates: objects of the scene (usually inactive) or templates set from code.
    std::vector<engine::Handle<IWindows>> windowsPrefab;
    /// Further templates by content name (content/templates/<name>.json), added after windowsPrefab.
    std::vector<std::string> windowsPrefabTemplates;
    /// Shown when the scene starts.
    engine::Handle<IWindows> startWindow;

    /// Hides every window opened so far, then shows the one titled `winName`
    /// (copied from a template on first use). Null, with nothing changed, when
    /// neither the opened windows nor the templates have that title.
    IWindows* OpenWindows(std::string_view winName);
    /// Hides every window opened so far, then shows `open` and keeps it in the set.
    IWindows* OpenWindows(IWindows* open);
    /// Hides the window; it stays in the set. Never shows another one.
    void CloseWindows(IWindows* windows);
    /// Hides the first opened window with that title; nothing when there is none.
    void CloseWindows(std::string_view winName);

    /// Every window opened so far, in order of first opening (closed ones included).
    const std::vector<engine::Handle<IWindows>>& WindowsActive() const { return _windowsActive; }

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<PriorityDisplay>& t) {
        t.Field("windowsPrefab", &PriorityDisplay::windowsPrefab);
        t.Field("windowsPrefabTemplates", &PriorityDisplay::windowsPrefabTemplates);
        t.Field("startWindow", &PriorityDisplay::startWindow);
    }

private:
    IWindows* FindOpened(std::string_view winName) const;
    IWindows* MakeFromTemplate(std::string_view winName);

    std::vector<engine::Handle<IWindows>> _windowsActive;
};

}  // namespace game
