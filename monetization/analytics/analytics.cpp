/*
 * Throttles and batches events before handing them to the analytics sink. LogTimedEvent filters by
 * name and passes on to LogEvent, which either processes at once or queues and starts a delayed
 * batch; both ways end in ProcessEvent. The queue, flag and times live in a state object of the
 * current FrameRunState, and without one events are dropped.
 */
#include "monetization/analytics/analytics.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "frame/bases/delay_call.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "monetization/analytics/analytics_sink.hpp"
#include "monetization/analytics/tallymark_activator.hpp"

namespace game {
namespace {

struct FunnelState final : ServiceState {
    std::vector<Analytics::EventData> eventList;
    bool isProcessing = false;
    // Far enough back for the first event to pass the interval test: at time 0 the difference is
    // 1000, well above 5.
    double lastEventTime = -1000;
    // Whole second of the last accepted call per name. The transparent comparator allows lookup by
    // string_view without building a string.
    std::map<std::string, long long, std::less<>> eventTimePairs;
    // Queued events must not be lost when the game stops before the batch runs.
    void OnPause() override { Analytics::ProcessEvents(); }
    void OnQuit() override { Analytics::ProcessEvents(); }
};

FunnelState* Funnel() {
    FrameRunState* services = FrameRunState::Current();
    return services ? &services->Get<FunnelState>() : nullptr;
}

double RealNow() {
    engine::World* world = engine::World::Current();
    return world ? world->Time().unscaledTime : 0.0;
}

}  // namespace

void Analytics::LogEvent(std::string_view eventName, std::string_view eventParams) {
    if (eventName.empty()) return;
    FunnelState* funnel = Funnel();
    if (!funnel) return;
    EventData data{std::string(eventName), std::string(eventParams)};
    // With the last event processed at 10, one at 15 is queued and one at 15.1 goes out at once.
    if (RealNow() - funnel->lastEventTime > kBatchInterval) {
        ProcessEvent(data);
        return;
    }
    funnel->eventList.push_back(std::move(data));
    // Only the first queued event starts the delay, so later ones join its batch instead of
    // pushing it back.
    if (!funnel->isProcessing) {
        funnel->isProcessing = true;
        ScheduleBatchProcessing();
    }
}

void Analytics::LogTimedEvent(std::string_view eventName, int delay, std::string_view eventParams) {
    if (eventName.empty()) return;
    FunnelState* funnel = Funnel();
    if (!funnel) return;
    const long long now = static_cast<long long>(RealNow());
    if (auto it = funnel->eventTimePairs.find(eventName); it != funnel->eventTimePairs.end()) {
        // Both times are truncated, so with a delay of 3 a call at 0.9 counts as 0 and the next
        // accepted one comes at 4.0 or later.
        if (now - it->second <= delay) return;
        it->second = now;
    } else {
        funnel->eventTimePairs.emplace(std::string(eventName), now);
    }
    LogEvent(eventName, eventParams);
}

void Analytics::ScheduleBatchProcessing() {
    if (kBatchInterval > 0) {
        DelayCall::StartDelayCall(kBatchInterval, [] { ProcessEvents(); });
    } else {
        ProcessEvents();
    }
}

void Analytics::ProcessEvents() {
    FunnelState* funnel = Funnel();
    if (!funnel) return;
    // Processing may log new events; they join the next batch.
    std::vector<EventData> batch = std::move(funnel->eventList);
    funnel->eventList.clear();
    // Reset before processing, so an event logged meanwhile can schedule a new batch.
    funnel->isProcessing = false;
    for (const EventData& data : batch) ProcessEvent(data);
}

void Analytics::ProcessEvent(const EventData& eventData) {
    FunnelState* funnel = Funnel();
    if (!funnel) return;
    // Updated even when there is no sink, so batching runs the same with analytics off.
    funnel->lastEventTime = RealNow();
    if (IAnalyticsSink* sink = TallymarkActivator::Sink())
        sink->Report({eventData.eventName, eventData.eventParams, funnel->lastEventTime});
}

int Analytics::PendingCount() {
    FunnelState* funnel = Funnel();
    return funnel ? static_cast<int>(funnel->eventList.size()) : 0;
}

bool Analytics::IsProcessing() {
    FunnelState* funnel = Funnel();
    return funnel && funnel->isProcessing;
}

double Analytics::LastEventTime() {
    FunnelState* funnel = Funnel();
    return funnel ? funnel->lastEventTime : -1000;
}

}  // namespace game
