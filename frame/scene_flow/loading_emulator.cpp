/*
 * Fades a row of texts in one at a time, with routines that run on game time. Start and PlayScreen
 * both clear the texts and start ShowTextsSequentially, which awaits FadeInText for each entry,
 * then hides the panel and, for an end panel, asks for the next scene. FadeInText looks its handle
 * up again after each wait, because the text may be gone by then.
 */
#include "frame/scene_flow/loading_emulator.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/routine/task.hpp"

namespace game {

void LoadingEmulator::Start() {
    if (isEndPanel) return;
    engine::World& world = GetWorld();
    engine::PrefStore& prefs = world.Prefs();
    const int launched = prefs.GetInt(PrefKey, 0);
    engine::LogInfo("HasLaunchedBefore = {}", launched);
    if (launched != 0) {
        if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(false);
        else engine::LogWarning("LoadingEmulator: loadingPanel не задан в инспекторе.");
        return;
    }
    prefs.SetInt(PrefKey, 1);
    // Saved before the texts play, so a start that is cut short still counts as launched.
    prefs.Save();
    HideAllTexts();
    StartCoroutine(ShowTextsSequentially());
}

void LoadingEmulator::PlayScreen() {
    if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(true);
    HideAllTexts();
    StartCoroutine(ShowTextsSequentially());
}

void LoadingEmulator::HideAllTexts() {
    for (const auto& handle : loadingTexts)
        if (engine::TextGraphic* text = handle.Get()) text->color.a = 0.f;
}

engine::Routine LoadingEmulator::ShowTextsSequentially() {
    _playing = true;
    // Copied: the list may change while the routine waits.
    const std::vector<engine::Handle<engine::TextGraphic>> texts = loadingTexts;
    for (const auto& text : texts) {
        if (!text) continue;
        co_await FadeInText(text);
        // The last text gets this wait too: three texts at the default values take 3 * (1 + 2) = 9
        // s.
        co_await engine::WaitForSeconds(delayBetween);
    }
    _playing = false;
    if (isEndPanel) GetWorld().LoadScene(kNextSceneIndex, engine::LoadSceneMode::Single);
    if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(false);
}

engine::Routine LoadingEmulator::FadeInText(engine::Handle<engine::TextGraphic> text) {
    if (engine::TextGraphic* t = text.Get()) t->color.a = 0.f;
    float elapsed = 0.f;
    while (elapsed < fadeDuration) {
        elapsed += GetWorld().Time().deltaTime;
        engine::TextGraphic* t = text.Get();
        if (!t) co_return;
        t->color.a = std::clamp(elapsed / fadeDuration, 0.f, 1.f);
        co_await engine::NextFrame();
    }
    // With a fadeDuration of 0 the loop is skipped, so nothing is divided by zero and the text
    // turns opaque here.
    if (engine::TextGraphic* t = text.Get()) t->color.a = 1.f;
}

}  // namespace game
