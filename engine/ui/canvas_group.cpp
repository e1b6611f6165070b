/*
 * Works out how canvas groups limit input, raycasts and alpha for an object. The three queries
 * share one walk, from the object itself up through its parents, and cache nothing, so a changed
 * field counts at the next query. Enabling or disabling a group also reports a structure change to
 * the UI system.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
// Visits the enabled groups that apply to `go`, nearest first, until `fn` says stop
// or a group ignores its parents.
template <typename F>
void ForEachGroup(const GameObject& go, F&& fn) {
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->IsActiveAndEnabled() || g->IsDestroyPending()) continue;
            // The group is visited before its ignoreParentGroups is read, so it still applies
            // itself and only cuts off what comes after it.
            if (!fn(*g) || g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

bool CanvasGroup::GroupsAllowInteraction(const GameObject& go) {
    bool allow = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        if (!g.interactable) allow = false;
        // One refusal settles the answer, so returning false ends the walk early.
        return allow;
    });
    return allow;
}

bool CanvasGroup::GroupsAllowRaycasts(const GameObject& go) {
    bool allow = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) allow = false;
        return allow;
    });
    return allow;
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1.f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha;
        // Every group counts here, so the walk goes on: two nested groups at 0.5 give 0.25.
        return true;
    });
    return a;
}

void CanvasGroup::OnEnable() { EnsureUiSystem(GetWorld()).StructureChanged(); }

void CanvasGroup::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->StructureChanged();
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
