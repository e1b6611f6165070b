#pragma once
// The quality stepper of the settings screen, and the game's announcement of
// a new quality level that the scene adapts to.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"

namespace engine {
class World;
}

namespace game {

class QualityLevelChanger final : public engine::Component {
public:
    /// Preference holding the chosen level; absent until a level is chosen or changed.
    static constexpr std::string_view kQualityKey = "Quality";

    /// Raised with the new level after the game changed it.
    static engine::Event<int>& OnQualityLevelChanged();
    /// "Quality", or the engine's current level when none is stored.
    static int StoredOrCurrentLevel(engine::World& world);

    void OnEnable() override;
    void OnDisable() override;
    /// Bound to the settings screen's buttons; the level is stored either way.
    void OnClick_Increase();
    void OnClick_Decrease();
    /// Shows the engine's level counting from 1.
    void RefreshUI();

    static void Describe(engine::TypeBuilder<QualityLevelChanger>& t) {
        t.Field("_qualityLevelT", &QualityLevelChanger::_qualityLevelT);
        t.Field("maxQualityLevelIOS", &QualityLevelChanger::maxQualityLevelIOS);
    }

    engine::Handle<engine::TextGraphic> _qualityLevelT;
    /// iOS devices step no higher than this.
    int maxQualityLevelIOS = 1;

private:
    void Step(int direction);
    void OnLevelChanged(int level);

    engine::Subscription _levelChanged;
};

}  // namespace game
