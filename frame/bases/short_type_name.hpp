#pragma once
#include <string>
#include <typeinfo>

namespace game {

/// The class name without namespaces ("game::Coins" -> "Coins"), as logs and
/// by-name searches use it.
std::string ShortTypeName(const std::type_info& type);

}  // namespace game
