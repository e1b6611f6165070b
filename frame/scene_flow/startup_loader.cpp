#include "frame/scene_flow/startup_loader.hpp"

#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"

namespace game {

void StartupLoader::Awake() {
    engine::World& world = GetWorld();
    engine::PrefStore& prefs = world.Prefs();
    if (prefs.HasKey(kPrefKey)) return;
    prefs.SetInt(kPrefKey, 1);
    // On disk before the switch: a crash in the tutorial must not send the player back to it.
    prefs.Save();
    world.LoadScene(tutorialSceneIndex, engine::LoadSceneMode::Single);
}

}  // namespace game
