#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Polls the watched keys, one per frame, then rests `checkInterval` real seconds.
class PrefsSyncUpdater final : public engine::Component {
public:
    float checkInterval = 2.f;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<PrefsSyncUpdater>& t) {
        t.Field("checkInterval", &PrefsSyncUpdater::checkInterval);
    }

private:
    engine::Routine Poll();
    engine::RoutineHandle _poll;
};

}  // namespace game
