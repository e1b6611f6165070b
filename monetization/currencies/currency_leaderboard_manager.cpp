/*
 * Registers one currency per run for the leaderboard and remembers its stored best score. Start
 * fills the run's LeaderboardState, and the static getters read it, giving null or 0 before that.
 */
#include "monetization/currencies/currency_leaderboard_manager.hpp"

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/currencies/currency_so.hpp"

namespace game {
namespace {

// Kept with the world's currencies, so a new run registers afresh.
struct LeaderboardState final : ServiceState {
    std::string currencyName;
    int bestScore = 0;
};

LeaderboardState* State() {
    FrameRunState* services = FrameRunState::Current();
    return services ? &services->Get<LeaderboardState>() : nullptr;
}

}  // namespace

// The name is looked up afresh on each call instead of keeping a pointer in the state.
CurrencySO* CurrencyLeaderboardManager::m_leaderboardCurrency() {
    LeaderboardState* state = State();
    if (!state || state->currencyName.empty()) return nullptr;
    CurrencyCollectionSO* currencies = CurrencyCollectionSO::Collection();
    return currencies ? currencies->Find(state->currencyName) : nullptr;
}

int CurrencyLeaderboardManager::BestScore() {
    LeaderboardState* state = State();
    return state ? state->bestScore : 0;
}

void CurrencyLeaderboardManager::CurrencyUpdated() {}

void CurrencyLeaderboardManager::Start() {
    if (leaderboardCurrency.empty()) return;
    LeaderboardState* state = State();
    // A non-empty name marks the slot as taken, so later managers stop here; the collection
    // refuses empty names, which keeps this test reliable.
    if (!state || !state->currencyName.empty()) return;
    CurrencyCollectionSO* currencies = CurrencyCollectionSO::Collection();
    CurrencySO* currency = currencies ? currencies->Find(leaderboardCurrency) : nullptr;
    if (!currency) {
        engine::LogError("CurrencyLeaderboardManager on '{}': no currency '{}'", GetGameObject().Name(),
                         leaderboardCurrency);
        return;
    }
    // Set after the lookup succeeded, so a manager with an unknown currency leaves the slot free
    // for the next one.
    state->currencyName = currency->Name();
    currency->OnQuanityChanged.Add(&CurrencyLeaderboardManager::CurrencyUpdated);
    state->bestScore = GetWorld().Prefs().GetInt(std::string(kBestScorePrefix) + currency->Name(), 0);
}

void LeaderboardController::SetNewHS(int /*score*/, std::string_view /*lbName*/) {}

}  // namespace game
