#pragma once
// Delivering one event to game objects. A handler is a component of the
// object that implements the interface and is active and enabled.
// - Execute: every handler on that object, in component order.
// - ExecuteHierarchy: the object, then its parents, up to the first that has
//   a handler; returns that object (null: nobody).
// - GetEventHandler: the object that ExecuteHierarchy would reach.
#include <vector>

#include "engine/core/game_object.hpp"

namespace engine {

class ExecuteEvents {
public:
    template <typename Handler, typename Arg, typename Data>
    static bool Execute(GameObject* target, Data& data, void (Handler::*fn)(Arg&)) {
        if (!target || target->IsDestroyPending()) return false;
        // Snapshot: a handler may add components; destroyed ones stay readable this frame.
        std::vector<Handler*> handlers;
        for (const auto& c : target->Components()) {
            if (c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<Handler*>(c.get())) handlers.push_back(h);
        }
        for (Handler* h : handlers) {
            auto* comp = dynamic_cast<Component*>(h);
            if (comp && (!comp->IsActiveAndEnabled() || comp->IsDestroyPending())) continue;
            (h->*fn)(data);
        }
        return !handlers.empty();
    }

    template <typename Handler, typename Arg, typename Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*fn)(Arg&)) {
        for (GameObject* go = root; go;) {
            Transform* parent = go->GetTransform().Parent();
            if (Execute<Handler>(go, data, fn)) return go;
            go = parent ? &parent->GetGameObject() : nullptr;
        }
        return nullptr;
    }

    template <typename Handler>
    static bool CanHandle(const GameObject& go) {
        for (const auto& c : go.Components()) {
            if (c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
            if (dynamic_cast<Handler*>(c.get())) return true;
        }
        return false;
    }

    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* go = root; go;) {
            if (CanHandle<Handler>(*go)) return go;
            Transform* parent = go->GetTransform().Parent();
            go = parent ? &parent->GetGameObject() : nullptr;
        }
        return nullptr;
    }
};

}  // namespace engine
