#pragma once
// The JSON value type of the engine. Ordered, so written records keep their
// fields in declaration order and diffs of stored data stay readable.
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
