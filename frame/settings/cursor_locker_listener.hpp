#pragma once
#include "engine/core/component.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Turns the right-button look (RotateOnCursorPress on the same object) on exactly
/// while the cursor preference leaves the cursor free.
class CursorLockerListener final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnChange();

    static void Describe(engine::TypeBuilder<CursorLockerListener>&) {}

private:
    engine::Subscription _preferencesChanged;
};

}  // namespace game
