/*
 * Keeps process-wide markers as four shared events and one gameplay flag. Starting or stopping
 * gameplay changes the flag before raising, so listeners read the new state, and a repeated call
 * raises nothing; loading marks keep no state.
 */
#include "frame/scene_flow/gameplay_mark.hpp"

#include "engine/base/statics.hpp"
#include "engine/event/static_event.hpp"

namespace game {
namespace {

struct Marks {
    engine::StaticEvent<> gameplayStart, gameplayStop, loadingStart, loadingStop;
};

// Built on first use, so the events exist however early a caller asks for them.
Marks& M() {
    static Marks marks;
    return marks;
}

engine::ResettableStatic<bool> gIsInGameplay;

}  // namespace

engine::Event<>& GameplayMark::OnGameplayStart() { return M().gameplayStart; }
engine::Event<>& GameplayMark::OnGameplayStop() { return M().gameplayStop; }
engine::Event<>& GameplayMark::OnLoadingStart() { return M().loadingStart; }
engine::Event<>& GameplayMark::OnLoadingStop() { return M().loadingStop; }
bool GameplayMark::IsInGameplay() { return *gIsInGameplay; }

void GameplayMark::GameplayStart() {
    if (*gIsInGameplay) return;
    *gIsInGameplay = true;
    M().gameplayStart.Raise();
}

void GameplayMark::GameplayStop() {
    if (!*gIsInGameplay) return;
    *gIsInGameplay = false;
    M().gameplayStop.Raise();
}

void GameplayMark::LoadingStart() { M().loadingStart.Raise(); }
void GameplayMark::LoadingStop() { M().loadingStop.Raise(); }

}  // namespace game
