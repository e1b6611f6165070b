#pragma once
// The panel of language buttons, opened from a settings button and closed by
// every successful language switch.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class LanguagePickPanel final : public engine::Component {
public:
    void OnClick_ShowPanel();
    void HidePanel();

    void SetLangButtons(engine::GameObject* container) { _langButtonsGO = container; }

    static void Describe(engine::TypeBuilder<LanguagePickPanel>& t) {
        t.Field("langButtonsGO", &LanguagePickPanel::_langButtonsGO);
    }

private:
    /// The container of the language buttons (scene-set).
    engine::Handle<engine::GameObject> _langButtonsGO;
};

}  // namespace game
