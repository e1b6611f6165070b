/*
 * Shortens a type's full name in one scan that tracks template bracket depth.
 */
#include "frame/bases/short_type_name.hpp"

#include "engine/reflect/type_description.hpp"

namespace game {

std::string ShortTypeName(const std::type_info& type) {
    const std::string full = engine::reflect_detail::TypeName(type);
    // The last "::" outside template arguments starts the short name.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        // For "a::B<c::D>" start becomes 3; the inner "::" is at depth 1 and is skipped, giving
        // "B<c::D>".
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

}  // namespace game
