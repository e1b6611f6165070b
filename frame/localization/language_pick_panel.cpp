/*
 * Shows or hides the container of language buttons, and does nothing while its handle yields no
 * object.
 */
#include "frame/localization/language_pick_panel.hpp"

namespace game {

void LanguagePickPanel::OnClick_ShowPanel() {
    if (engine::GameObject* buttons = _langButtonsGO.Get()) buttons->SetActive(true);
}

void LanguagePickPanel::HidePanel() {
    if (engine::GameObject* buttons = _langButtonsGO.Get()) buttons->SetActive(false);
}

}  // namespace game
