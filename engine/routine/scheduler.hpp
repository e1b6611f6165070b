#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/task.hpp"

namespace engine {

/// Identifies one running routine; reads as not running once it ended or was stopped.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
};

namespace routine_detail {
struct Entry {
    std::uint32_t generation = 0;
    bool alive = false;
    bool running = false;        // inside a resume right now
    bool stopRequested = false;  // stop while running: destroyed when the resume returns
    std::uint64_t owner = 0;     // 0: a free task
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // the innermost suspended coroutine
    WaitSpec wait;
    CancellationToken runToken;  // Run's token: ends the task at any wait
    double deadline = 0;
    std::uint64_t stamp = 0;  // frame or physics step count when the wait began
    std::uint64_t startPass = 0;  // the resume pass it was started in (0: outside any)
    Scheduler* scheduler = nullptr;
};
}  // namespace routine_detail

/// Time the scheduler compares waits against; the frame loop fills it.
struct SchedulerClock {
    double gameTime = 0;
    double realTime = 0;
    std::uint64_t frame = 0;
    std::uint64_t fixedStep = 0;
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts a task now; it runs synchronously up to its first wait. `owner` (non-zero)
    /// ties it to a component so StopAll(owner) ends it.
    RoutineHandle Start(Routine task, std::uint64_t owner = 0, CancellationToken token = {});
    /// A free task with a token: cancelling it ends the task at its next wait check.
    RoutineHandle Run(Routine task, CancellationToken token = {});
    void Stop(RoutineHandle h);
    void StopAll(std::uint64_t owner);
    void StopEverything();
    bool IsRunning(RoutineHandle h) const;
    int RunningCount() const;

    void SetClock(const SchedulerClock& c) { _clock = c; }
    const SchedulerClock& Clock() const { return _clock; }

    // Phases, called by the frame loop.
    void ResumeAfterFixedStep();
    void ResumeAfterUpdate();  // next frame, seconds, until
    void ResumeEndOfFrame();

private:
    friend void routine_detail::BeginWait(routine_detail::Entry*, std::coroutine_handle<>, WaitSpec);
    void ResumeEntry(std::uint32_t index);
    void Finish(std::uint32_t index);
    void ResumeKinds(bool (*match)(WaitKind));
    bool Ready(const routine_detail::Entry& e) const;

    std::vector<std::unique_ptr<routine_detail::Entry>> _entries;  // index 0 unused
    std::vector<std::uint32_t> _free;
    SchedulerClock _clock;
    int _running = 0;
    std::uint64_t _passCount = 0;
    std::uint64_t _currentPass = 0;  // 0 outside a resume pass
};

}  // namespace engine
