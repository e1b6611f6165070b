#pragma once
// Number text in written JSON. The JSON library writes a double with digits
// that always read back the same, but now and then with more of them than
// needed ("34.558839999999996" for 34.55884): stored files get the shortest text.
#include <string>
#include <string_view>

namespace engine {

/// `json` (text the JSON library wrote) with every number that has a fraction
/// or an exponent rewritten as the shortest text that reads back as the same
/// double; such a number keeps a ".0" when it has neither. Strings and
/// integers are untouched. One pass.
std::string ShortestJsonNumbers(std::string_view json);

}  // namespace engine
