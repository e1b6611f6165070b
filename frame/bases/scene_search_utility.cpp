/*
 * Finds components of the current world by their class name without namespace. Both searches share
 * one walk and differ in what their callback returns: collecting asks to go on after each match,
 * the existence test stops at the first.
 */
#include "frame/bases/scene_search_utility.hpp"

#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "frame/bases/short_type_name.hpp"

namespace game {
namespace {

// Calls `found` for each match until it returns false.
template <typename F>
void ForEachByScriptName(std::string_view scriptName, F&& found) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    bool more = true;
    world->ForEachObject(
        [&](engine::GameObject& go) {
            // This callback returns nothing and so cannot end the walk; once `more` is false the
            // remaining visits just return.
            if (!more || go.IsDestroyPending()) return;
            for (const auto& c : go.Components()) {
                if (!more) return;
                if (!c->IsBehaviour() || c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
                // typeid on the object gives its dynamic type, so a derived class matches under
                // its own name, not its base's.
                if (ShortTypeName(typeid(*c)) == scriptName) more = found(c.get());
            }
        },
        false);
}

}  // namespace

std::vector<engine::Component*> SceneSearchUtility::FindAllByScriptName(std::string_view scriptName) {
    std::vector<engine::Component*> out;
    ForEachByScriptName(scriptName, [&](engine::Component* c) {
        out.push_back(c);
        return true;
    });
    return out;
}

bool SceneSearchUtility::HasAnyByScriptName(std::string_view scriptName) {
    bool any = false;
    ForEachByScriptName(scriptName, [&](engine::Component*) {
        any = true;
        return false;
    });
    return any;
}

}  // namespace game
