/*
 * Turns analytics on from a settings resource, once per run state, and hands out the resulting
 * sink. Activate reads the key, checks its shape, needs a data folder and then creates the local
 * file sink; a failure at any step is logged and leaves analytics off. Sink activates on demand,
 * so the first processed event is enough to start it, and callers must accept null.
 */
#include "monetization/analytics/tallymark_activator.hpp"

#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "monetization/analytics/analytics_sink.hpp"

namespace game {
namespace {

struct ActivationState final : ServiceState {
    std::unique_ptr<IAnalyticsSink> sink;
    // Set before the first step that can fail, so it tells a failed activation from one not yet
    // tried.
    bool attempted = false;
    bool active = false;
};

/// The key from the settings text. Parsed here rather than through the JSON
/// utility, whose error lines quote the text they failed on.
std::optional<std::string> ReadKey(engine::World& world) {
    const std::string path = "resources/" + std::string(TallymarkActivator::kSettingsResource) + ".json";
    std::optional<std::string> text = world.GetContent().ReadText(path);
    if (!text) {
        engine::LogError("Analytics settings '{}' not found; analytics stays off", path);
        return std::nullopt;
    }
    // Checked before parsing, so text beyond the depth limit never reaches the parser.
    if (engine::JsonUtility::NestsDeeperThan(*text, engine::JsonUtility::kMaxDepth)) {
        engine::LogError("Analytics settings '{}' are nested deeper than {} levels; analytics stays off", path,
                         engine::JsonUtility::kMaxDepth);
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad text gives a discarded value, and no parser
    // message that might quote the key is produced.
    engine::Json doc = engine::Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("applicationKey") ||
        !doc["applicationKey"].is_string()) {
        engine::LogError("Analytics settings '{}' hold no applicationKey text; analytics stays off", path);
        return std::nullopt;
    }
    return doc["applicationKey"].get<std::string>();
}

}  // namespace

bool TallymarkActivator::IsWellFormedKey(std::string_view key) {
    // Dashes at 8, 13, 18 and 23 split the 36 characters into groups of 8, 4, 4, 4 and 12
    // hexadecimal digits, in either case.
    if (key.size() != 36) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because isxdigit is undefined for negative char values, which non-ASCII
        // bytes can give.
        if (dash ? key[i] != '-' : !std::isxdigit(static_cast<unsigned char>(key[i]))) return false;
    }
    return true;
}

bool TallymarkActivator::Activate() {
    FrameRunState* services = FrameRunState::Current();
    if (!services) return false;
    ActivationState& state = services->Get<ActivationState>();
    // A failure is remembered too. Sink comes through here for each processed event, and would
    // otherwise read the settings and log the same error every time.
    if (state.attempted) return state.active;
    state.attempted = true;
    engine::World& world = services->GetWorld();
    std::optional<std::string> key = ReadKey(world);
    if (!key) return false;
    if (!IsWellFormedKey(*key)) {
        engine::LogError("Analytics application key is malformed; analytics stays off");
        return false;
    }
    if (world.DataDir().empty()) {
        engine::LogWarning("Analytics: no data folder; events are not recorded");
        return false;
    }
    state.sink = std::make_unique<LocalAnalyticsSink>(world.DataDir() / LocalAnalyticsSink::kFileName);
    AnalyticsConfig config;
    // Moved rather than copied, so the key ends up in the local config alone.
    config.applicationKey = std::move(*key);
    config.firstActivationCountsAsUpdate = false;
    state.active = state.sink->Activate(config);
    // The key's copy goes out of scope here; nothing keeps it.
    if (state.active)
        engine::LogInfo("Analytics activated");
    else
        engine::LogError("Analytics activation failed");
    return state.active;
}

bool TallymarkActivator::IsActivated() {
    FrameRunState* services = FrameRunState::Current();
    // Looks at the outcome without starting an activation, so false can also mean that none has
    // been tried.
    const ActivationState* state = services ? services->Find<ActivationState>() : nullptr;
    return state && state->active;
}

IAnalyticsSink* TallymarkActivator::Sink() {
    if (!Activate()) return nullptr;
    // Activate returned true, so the run state exists and the sink has been created. The state
    // keeps ownership; callers get a borrowed pointer.
    return FrameRunState::Current()->Get<ActivationState>().sink.get();
}

}  // namespace game
