#pragma once
#include <string>
#include <string_view>

namespace game {

class CensorCollectionSO;

/// Masks banned words in player-typed text, with the "Censor" asset.
class WordCensor {
public:
    static constexpr std::string_view kAssetName = "Censor";

    /// The masked text; the text unchanged while the asset is missing (logged,
    /// and tried again on the next call) or when no world is alive.
    static std::string CensorString(std::string_view originalStr);
    /// The loaded asset, or null.
    static CensorCollectionSO* Collection();
};

}  // namespace game
