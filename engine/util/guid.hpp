#pragma once
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kEmptyGuid = "00000000-0000-0000-0000-000000000000";

/// Random (version 4) GUID, lower case: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", y in 8..b.
/// Unaffected by Random::InitState and by Statics resets: ids must not repeat between runs.
std::string NewGuid();

}  // namespace engine
