#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/json.hpp"

namespace engine {

/// Stands in for a component whose type is unknown to this build, keeping its
/// data so nothing in the scene is silently dropped.
class MissingComponent final : public Component {
public:
    std::string typeName;
    Json data;
};

}  // namespace engine
