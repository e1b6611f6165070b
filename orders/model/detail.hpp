#pragma once
// The damage of one part as orders, owned cars and saves name it. Stored as
// JSON with the auto-property member names older saves and assets carry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/type_description.hpp"

namespace game {

/// Stored as a number in JSON and by name in inventory records: never renumber.
enum class EBreak : std::int32_t {
    None = 0,
    Replacement = 1,
    Repair = 2,
};

/// "None", "Replacement" or "Repair"; "None" for a value outside the enumeration.
std::string_view EBreakName(EBreak value);
/// The value named exactly by `name`; none for any other text.
std::optional<EBreak> ParseEBreak(std::string_view name);

struct Detail {
    /// The part identifier, as the car's part carries it.
    std::string PlaceDetail;
    EBreak Breakdown = EBreak::None;
    /// The part is absent from the car.
    bool Missing = false;

    Detail() = default;
    Detail(std::string placeDetail, EBreak breakdown, bool missing)
        : PlaceDetail(std::move(placeDetail)), Breakdown(breakdown), Missing(missing) {}

    bool operator==(const Detail&) const = default;

    static void Describe(engine::TypeBuilder<Detail>& t) {
        t.Field("<PlaceDetail>k__BackingField", &Detail::PlaceDetail);
        t.Field("<Breakdown>k__BackingField", &Detail::Breakdown);
        t.Field("<Missing>k__BackingField", &Detail::Missing);
    }
};

}  // namespace game
