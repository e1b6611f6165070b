#pragma once
#include "engine/core/component.hpp"
#include "engine/di/di_container.hpp"

namespace engine {

/// A component that adds bindings to its scene's container; a SceneContext lists
/// the installers it runs. Its fields (scene references) are set by then.
class Installer : public Component {
public:
    virtual void InstallBindings(DiContainer& container) = 0;
};

}  // namespace engine
