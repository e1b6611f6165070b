#include "frame/scene_flow/gameplay_mark.hpp"

#include "engine/base/statics.hpp"

namespace game {
namespace {

struct Marks {
    engine::Event<> gameplayStart, gameplayStop, loadingStart, loadingStop;
    bool isInGameplay = false;
};

Marks& M() {
    static Marks marks;
    static const bool registered = [] {
        engine::Statics::Register([] {
            marks.gameplayStart.Clear();
            marks.gameplayStop.Clear();
            marks.loadingStart.Clear();
            marks.loadingStop.Clear();
            marks.isInGameplay = false;
        });
        return true;
    }();
    (void)registered;
    return marks;
}

}  // namespace

engine::Event<>& GameplayMark::OnGameplayStart() { return M().gameplayStart; }
engine::Event<>& GameplayMark::OnGameplayStop() { return M().gameplayStop; }
engine::Event<>& GameplayMark::OnLoadingStart() { return M().loadingStart; }
engine::Event<>& GameplayMark::OnLoadingStop() { return M().loadingStop; }
bool GameplayMark::IsInGameplay() { return M().isInGameplay; }

void GameplayMark::GameplayStart() {
    if (M().isInGameplay) return;
    M().isInGameplay = true;
    M().gameplayStart.Raise();
}

void GameplayMark::GameplayStop() {
    if (!M().isInGameplay) return;
    M().isInGameplay = false;
    M().gameplayStop.Raise();
}

void GameplayMark::LoadingStart() { M().loadingStart.Raise(); }
void GameplayMark::LoadingStop() { M().loadingStop.Raise(); }

}  // namespace game
