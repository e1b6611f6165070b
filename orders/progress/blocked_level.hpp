#pragma once
// The toast of a locked control: at which level it opens.
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

class BlockedLevel final : public engine::Component {
public:
    /// The words before and after the level number.
    TranslatableString OpenBefore;
    TranslatableString Level;

    /// Toasts "<OpenBefore> <i> <Level>" in the current language.
    void OpenBeforLevel(int i);

    static void Describe(engine::TypeBuilder<BlockedLevel>& t) {
        t.Field("OpenBefore", &BlockedLevel::OpenBefore);
        t.Field("Level", &BlockedLevel::Level);
    }
};

}  // namespace game
