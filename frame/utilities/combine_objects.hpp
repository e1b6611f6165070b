#pragma once
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Merges the meshes of its active descendants into one object, "CombinedObject".
class CombineObjects final : public engine::Component {
public:
    /// Destroy every descendant, inactive ones included, once merged (at the end of the frame).
    bool destroyOld = true;

    /// The new object, or null (warned) when no descendant has a mesh to give.
    engine::GameObject* Combine();

    static void Describe(engine::TypeBuilder<CombineObjects>& t) {
        t.Field("destroyOld", &CombineObjects::destroyOld);
    }
};

}  // namespace game
