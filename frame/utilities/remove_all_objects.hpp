#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Debug aid: the L key destroys every object with `targetTag`. Only with
/// DeveloperSettings.DeveloperMode on.
class RemoveAllObjects final : public engine::Component {
public:
    std::string targetTag = "YourTag";

    void Update() override;
    /// Destroys the tagged objects (logged); returns how many.
    int RemoveTagged();

    static void Describe(engine::TypeBuilder<RemoveAllObjects>& t) {
        t.Field("targetTag", &RemoveAllObjects::targetTag);
    }
};

}  // namespace game
