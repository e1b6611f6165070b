#pragma once
// Marks an object made at run time: the world save makes it again from the
// template at prefabIndex of the scene's UnifiedSaveLoadManager::prefabList.
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class DynamicInstance final : public engine::Component {
public:
    int prefabIndex = 0;

    static void Describe(engine::TypeBuilder<DynamicInstance>& t) {
        t.Field("prefabIndex", &DynamicInstance::prefabIndex);
    }
};

}  // namespace game
