/*
 * Fills gaps in copied part records and reads a part's damage back from text.
 */
#include "cars/parts/detail_data.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace game {

DetailData DetailData::CopyWithBase(const DetailData* copy, const DetailData* baseData) {
    DetailData result = CopyOf(copy);
    if (baseData) {
        // Mesh and material are filled separately, so a copy with its own material can still take
        // the base's mesh.
        if (result.baseMesh.empty()) result.baseMesh = baseData->baseMesh;
        if (result.baseMaterial.empty()) result.baseMaterial = baseData->baseMaterial;
    }
    return result;
}

DetailData::DetailData(std::string detail, std::string tuningKey, TuningDetailType detailType, std::string mesh,
                       std::string material, EBreak breakType)
    : Detail(std::move(detail)),
      BreakType(breakType),
      baseMesh(std::move(mesh)),
      baseMaterial(std::move(material)),
      DetailType(detailType),
      TunningDetailKey(std::move(tuningKey)) {}

void DetailData::FromString(std::string_view data, std::string_view key) {
    Detail = std::string(key);
    const bool blank =
        std::all_of(data.begin(), data.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    // The key has already been taken here. Empty text also counts as blank, since all_of holds for
    // an empty range.
    if (blank) return;
    BreakType = ParseEBreak(data).value_or(EBreak::None);
}

}  // namespace game
