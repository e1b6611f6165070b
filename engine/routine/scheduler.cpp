/*
 * Runs coroutines cooperatively in numbered slots. Start takes over a task and runs it at once up
 * to its first wait, which BeginWait records in the routine's entry. The three ResumeAfter and
 * ResumeEndOfFrame passes then scan the slots for waits of their own kinds and resume those that
 * Ready accepts. Finish destroys the coroutine and frees its slot for reuse, and a generation
 * number tells an old handle from the slot's new routine. The clock has to advance between passes,
 * since most waits compare against it.
 */
#include "engine/routine/scheduler.hpp"

#include "engine/base/log.hpp"

namespace engine {
namespace routine_detail {
// Null when no routine is running, which is how BeginWait recognises a wait awaited outside one.
Entry* gCurrent = nullptr;
Entry* CurrentEntry() { return gCurrent; }

// Call only from inside a catch block: the bare throw rethrows the exception being handled, and
// without one it ends the program.
void ReportUnhandledException() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError("Routine ended by an exception: {}", e.what());
    } catch (...) {
        LogError("Routine ended by an unknown exception");
    }
}

void BeginWait(Entry* entry, std::coroutine_handle<> h, WaitSpec spec) {
    if (!entry) {
        // Awaited outside any scheduled routine: nothing will ever resume it, so say so.
        LogError("A wait was awaited outside a running routine; start the task with StartCoroutine or Run");
        return;
    }
    Scheduler& s = *entry->scheduler;
    // With nested tasks this is the innermost coroutine, so the next resume continues there and
    // not at the root.
    entry->current = h;
    const auto& c = s.Clock();
    switch (spec.kind) {
        // Deadlines are absolute: a wait of 0.5 seconds begun at game time 10 ends at 10.5.
        case WaitKind::GameSeconds: entry->deadline = c.gameTime + spec.seconds; break;
        case WaitKind::RealSeconds: entry->deadline = c.realTime + spec.seconds; break;
        default: entry->deadline = 0; break;
    }
    // Remembers when the wait began, in the counter that Ready will compare. A wait begun in frame
    // 7 is ready in frame 8 at the earliest, even for zero seconds.
    entry->stamp = spec.kind == WaitKind::FixedStep ? c.fixedStep : c.frame;
    entry->wait = std::move(spec);
}
}  // namespace routine_detail

using routine_detail::Entry;

namespace {
// Keeps the running routine visible to the waits it awaits, and restores the
// outer one when a routine starts another synchronously.
struct CurrentGuard {
    Entry* saved;
    explicit CurrentGuard(Entry* e) : saved(routine_detail::gCurrent) { routine_detail::gCurrent = e; }
    ~CurrentGuard() { routine_detail::gCurrent = saved; }
};
}  // namespace

// Slot 0 stays a null entry so that index 0 can mean "no routine". Every scan therefore starts at
// 1.
Scheduler::Scheduler() { _entries.emplace_back(); }

Scheduler::~Scheduler() { StopEverything(); }

RoutineHandle Scheduler::Start(Routine task, std::uint64_t owner, CancellationToken token) {
    auto h = task.Release();
    if (!h) return {};
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_entries.size());
        _entries.push_back(std::make_unique<Entry>());
    }
    Entry& e = *_entries[index];
    // Handles from the slot's previous routine stop matching from here on.
    e.generation++;
    e.alive = true;
    e.running = false;
    e.stopRequested = false;
    e.owner = owner;
    e.root = h;
    e.current = h;
    e.wait = {};
    e.runToken = std::move(token);
    e.scheduler = this;
    // Marks a routine started during a pass so that ResumeKinds leaves it for a later one.
    e.startPass = _currentPass;
    ++_running;
    // Built before the first resume, because the routine may end during it and its slot may
    // already hold another routine when ResumeEntry returns.
    RoutineHandle handle{index, e.generation};
    ResumeEntry(index);
    return handle;
}

// Owner 0 means unowned, and StopAll ignores it, so such a routine ends by itself, through Stop,
// its token or StopEverything.
RoutineHandle Scheduler::Run(Routine task, CancellationToken token) {
    if (token.IsCancellationRequested()) return {};
    return Start(std::move(task), 0, std::move(token));
}

void Scheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Entry& e = *_entries[h.index];
    // A coroutine cannot be destroyed while it is executing, for instance when it stops itself.
    // The request is noted, and ResumeEntry finishes it once control comes back. IsRunning reports
    // false from this moment.
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    Finish(h.index);
}

void Scheduler::StopAll(std::uint64_t owner) {
    if (owner == 0) return;
    for (std::uint32_t i = 1; i < _entries.size(); ++i) {
        Entry& e = *_entries[i];
        if (!e.alive || e.owner != owner) continue;
        if (e.running) e.stopRequested = true;
        else Finish(i);
    }
}

void Scheduler::StopEverything() {
    for (std::uint32_t i = 1; i < _entries.size(); ++i) {
        Entry& e = *_entries[i];
        if (!e.alive) continue;
        if (e.running) e.stopRequested = true;
        else Finish(i);
    }
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    if (h.index == 0 || h.index >= _entries.size()) return false;
    const Entry& e = *_entries[h.index];
    return e.alive && e.generation == h.generation && !e.stopRequested;
}

int Scheduler::RunningCount() const { return _running; }

void Scheduler::ResumeEntry(std::uint32_t index) {
    Entry* e = _entries[index].get();
    e->running = true;
    // Cleared so that a wait kind of None after the resume shows that no wait was recorded.
    e->wait = {};
    {
        CurrentGuard guard(e);
        e->current.resume();
    }
    e = _entries[index].get();  // the vector may have grown while it ran
    e->running = false;
    if (e->stopRequested || e->root.done()) {
        // A routine that was asked to stop ends quietly, even if it also threw.
        if (e->root.done() && !e->stopRequested) {
            // Surface an exception that escaped the outermost task.
            auto typed = std::coroutine_handle<routine_detail::Promise<void>>::from_address(e->root.address());
            if (typed.promise().exception) {
                try {
                    std::rethrow_exception(typed.promise().exception);
                } catch (...) {
                    routine_detail::ReportUnhandledException();
                }
            }
        }
        Finish(index);
    } else if (e->wait.kind == WaitKind::None) {
        // Suspended on something that is not one of our waits: it can never resume.
        LogError("A routine suspended on an unknown awaitable and was stopped");
        Finish(index);
    }
}

void Scheduler::Finish(std::uint32_t index) {
    Entry& e = *_entries[index];
    if (!e.alive) return;
    // All bookkeeping is done before the coroutine is destroyed, because destructors of its locals
    // may call the scheduler again. They then find the routine ended, and a second Finish returns
    // early. The slot may even be reused at that point, which is why the root is kept in a local.
    e.alive = false;
    e.stopRequested = false;
    auto root = e.root;
    e.root = {};
    e.current = {};
    e.wait = {};
    e.runToken = {};
    --_running;
    _free.push_back(index);
    // Destroying the root destroys every nested task it owns, never resuming them.
    if (root) root.destroy();
}

bool Scheduler::Ready(const Entry& e) const {
    switch (e.wait.kind) {
        case WaitKind::NextFrame: return _clock.frame > e.stamp;
        case WaitKind::GameSeconds: return _clock.frame > e.stamp && _clock.gameTime >= e.deadline;
        case WaitKind::RealSeconds: return _clock.frame > e.stamp && _clock.realTime >= e.deadline;
        // Needs no test of its own, since only the end-of-frame pass looks at this kind.
        case WaitKind::EndOfFrame: return true;
        case WaitKind::FixedStep: return _clock.fixedStep > e.stamp;
        // Comparing with untilValue lets one kind wait for a condition to become true or to become
        // false. A wait without a condition is ready at once.
        case WaitKind::Until: return e.wait.condition ? e.wait.condition() == e.wait.untilValue : true;
        case WaitKind::None: return false;
    }
    return false;
}

void Scheduler::ResumeKinds(bool (*match)(WaitKind)) {
    // Only routines that exist now are considered; one started during this pass
    // waits for the next one, whether it got a new slot or a freed one.
    const std::uint64_t pass = ++_passCount;
    // Saved because a resumed routine could itself trigger a pass; the outer number is restored on
    // every exit.
    const std::uint64_t outer = _currentPass;
    _currentPass = pass;
    struct Restore {
        std::uint64_t& current;
        std::uint64_t value;
        ~Restore() { current = value; }
    } restore{_currentPass, outer};
    const std::uint32_t count = static_cast<std::uint32_t>(_entries.size());
    for (std::uint32_t i = 1; i < count; ++i) {
        Entry& e = *_entries[i];
        // With pass number 5, a routine started during the pass carries startPass 5 and is
        // skipped, then considered in pass 6.
        if (!e.alive || e.running || !match(e.wait.kind) || e.startPass == pass) continue;
        // Cancellation is tested before the condition, so a cancelled routine is finished without
        // its condition being called again. It takes effect only in a pass that matches the
        // routine's wait kind.
        if (e.wait.token.IsCancellationRequested() || e.runToken.IsCancellationRequested()) {
            Finish(i);
            continue;
        }
        const std::uint32_t gen = e.generation;
        bool ready = false;
        try {
            ready = Ready(e);
        } catch (...) {
            routine_detail::ReportUnhandledException();
            Finish(i);
            continue;
        }
        Entry& again = *_entries[i];  // a condition may have started routines
        // The condition may also have stopped this routine, and the slot may have been given to a
        // new one. The generation check keeps that newcomer from being resumed on the old
        // routine's result.
        if (!again.alive || again.generation != gen) continue;
        if (ready) ResumeEntry(i);
    }
}

void Scheduler::ResumeAfterFixedStep() {
    ResumeKinds([](WaitKind k) { return k == WaitKind::FixedStep; });
}

// These kinds share one pass, so routines resume in slot order whatever they wait for. Freed slots
// are reused, so that is not necessarily the order they were started in.
void Scheduler::ResumeAfterUpdate() {
    ResumeKinds([](WaitKind k) {
        return k == WaitKind::NextFrame || k == WaitKind::GameSeconds || k == WaitKind::RealSeconds ||
               k == WaitKind::Until;
    });
}

void Scheduler::ResumeEndOfFrame() {
    // Each slot is visited once per pass, so a routine that waits for the end of frame again runs
    // next in the following pass.
    ResumeKinds([](WaitKind k) { return k == WaitKind::EndOfFrame; });
}

}  // namespace engine
