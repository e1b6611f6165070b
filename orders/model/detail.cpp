/*
 * Converts a breakdown kind to its stored name and back; parsing compares against the naming
 * function, so both directions share one set of names.
 */
#include "orders/model/detail.hpp"

namespace game {

std::string_view EBreakName(EBreak value) {
    switch (value) {
        case EBreak::Replacement: return "Replacement";
        case EBreak::Repair: return "Repair";
        // None and values outside the enumeration share the final return.
        case EBreak::None: break;
    }
    return "None";
}

std::optional<EBreak> ParseEBreak(std::string_view name) {
    for (EBreak value : {EBreak::None, EBreak::Replacement, EBreak::Repair}) {
        if (name == EBreakName(value)) return value;
    }
    return std::nullopt;
}

}  // namespace game
