#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Gives the label on its object the language font (for labels whose text is set by code).
class FontAdapter final : public engine::Component {
public:
    void Start() override;
    void OnEnable() override;
    /// Applies the language font; nothing without a language manager.
    void RefreshText();

    static void Describe(engine::TypeBuilder<FontAdapter>&) {}
};

}  // namespace game
