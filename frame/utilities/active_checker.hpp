#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Each time it is enabled, makes its object active on phones when
/// activeOnMobile is set, and on every other platform when it is not.
class ActiveChecker final : public engine::Component {
public:
    bool activeOnMobile = false;

    void OnEnable() override;

    static void Describe(engine::TypeBuilder<ActiveChecker>& t) {
        t.Field("activeOnMobile", &ActiveChecker::activeOnMobile);
    }
};

}  // namespace game
