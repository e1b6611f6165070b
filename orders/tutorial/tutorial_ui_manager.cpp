/*
 * Switches a list of scene objects off and on together, and keeps the component that woke last in
 * a resettable static handle for other code to reach.
 */
#include "orders/tutorial/tutorial_ui_manager.hpp"

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<TutorialUIManager>> gInstance;
}

TutorialUIManager* TutorialUIManager::Instance() { return gInstance->Get(); }

void TutorialUIManager::Awake() { *gInstance = this; }

void TutorialUIManager::Off() {
    // An entry whose object no longer exists resolves to null and is skipped.
    for (const engine::Handle<engine::GameObject>& handle : FirstUIPack)
        if (engine::GameObject* go = handle.Get()) go->SetActive(false);
    engine::LogInfo("TutorialUIManager.off");
}

void TutorialUIManager::On() {
    for (const engine::Handle<engine::GameObject>& handle : FirstUIPack)
        if (engine::GameObject* go = handle.Get()) go->SetActive(true);
    engine::LogInfo("TutorialUIManager.on");
}

}  // namespace game
