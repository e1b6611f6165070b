/*
 * Looks up the current world's preference store anew on each call, so the process-wide instance
 * never holds on to one world's store.
 */
#include "cars/base_saves.hpp"

namespace game {

BaseSaves& BaseSaves::Instance() {
    static BaseSaves instance;
    return instance;
}

engine::PrefStore* BaseSaves::Prefs() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("BaseSaves: no live world, the preference store is out of reach");
        return nullptr;
    }
    return &world->Prefs();
}

}  // namespace game
