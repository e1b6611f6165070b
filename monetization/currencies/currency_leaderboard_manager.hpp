#pragma once
// The leaderboard hook of a currency: the first manager whose scene starts
// registers its currency and reads the best score stored for it. No score is
// reported anywhere yet; the hooks are here for a leaderboard service.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class CurrencySO;

class CurrencyLeaderboardManager final : public engine::Component {
public:
    static constexpr std::string_view kBestScorePrefix = "BestScore";

    /// Name of a currency of "CURRENCIES" (scene data).
    std::string leaderboardCurrency;

    static void Describe(engine::TypeBuilder<CurrencyLeaderboardManager>& t) {
        t.Field("leaderboardCurrency", &CurrencyLeaderboardManager::leaderboardCurrency);
    }

    /// The registered currency of this run; null before a manager registered one.
    static CurrencySO* m_leaderboardCurrency();
    /// The int under "BestScore" + the registered currency's name; 0 before.
    static int BestScore();
    /// Raised on each change of the registered currency; reports nothing.
    static void CurrencyUpdated();

    void Start() override;
};

class LeaderboardController {
public:
    /// Does nothing: no leaderboard service is connected.
    static void SetNewHS(int score, std::string_view lbName);
};

}  // namespace game
