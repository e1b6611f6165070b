#pragma once
// Objects stepped aside for a while (the garage's interface and walking player
// during a visit to another scene) and shown again afterwards: only those that
// were shown when hidden come back, so a player sitting in his car, whose body
// is off, stays in it; an object destroyed meanwhile is skipped.
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"

namespace game {

class HiddenObjects {
public:
    /// Hides `go` when it is shown, and remembers it; a hidden or null one is left alone.
    void Hide(engine::GameObject* go) {
        if (!go || !go->ActiveSelf()) return;
        go->SetActive(false);
        _hidden.emplace_back(go);
    }
    /// Shows again what Hide hid since the last call, each once.
    void ShowAgain() {
        for (const engine::Handle<engine::GameObject>& hidden : _hidden)
            if (engine::GameObject* go = hidden.Get()) go->SetActive(true);
        _hidden.clear();
    }
    /// Forgets what was hidden without showing it.
    void Forget() { _hidden.clear(); }

private:
    std::vector<engine::Handle<engine::GameObject>> _hidden;
};

}  // namespace game
