#pragma once
// The funnel every analytics event of the game goes through: throttled
// events, batches of events that come close together, and forwarding of each
// processed event to the analytics sink.
#include <string>
#include <string_view>

namespace game {

class Analytics {
public:
    struct EventData {
        std::string eventName;
        std::string eventParams;
    };

    /// Pause that separates batches, and the delay of a batch (seconds).
    static constexpr float kBatchInterval = 5.f;

    /// An empty name is ignored. Processed at once when the last event was
    /// processed more than kBatchInterval real seconds ago, else batched.
    static void LogEvent(std::string_view eventName, std::string_view eventParams = {});
    /// At most once per `delay` whole seconds of real time per name.
    static void LogTimedEvent(std::string_view eventName, int delay, std::string_view eventParams = {});
    static void ScheduleBatchProcessing();
    /// Processes every queued event in order. Also run when the game pauses or quits.
    static void ProcessEvents();
    static void ProcessEvent(const EventData& eventData);

    /// Events waiting for the batch.
    static int PendingCount();
    static bool IsProcessing();
    /// Real time of the last processed event; -1000 before the first.
    static double LastEventTime();
};

}  // namespace game
