#pragma once
// Timed routines and awaitable tasks: C++20 coroutines driven by the frame loop.
//
//   Task<> Blink(Light& l) { for (;;) { l.Toggle(); co_await WaitForSeconds(0.5f); } }
//   component.StartCoroutine(Blink(light));      // owned: dies with the component
//   world.Routines().Run(SaveLater(), token);    // free task with a cancellation token
//
// A task runs synchronously up to its first wait. Awaiting another Task runs
// it to its end and yields its value. A stopped or cancelled task is destroyed
// where it waits: its continuation never runs (locals are destroyed).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

class Scheduler;

namespace routine_detail {
struct Entry;
extern Entry* gCurrent;
/// The routine being run right now (set by the scheduler around every resume).
Entry* CurrentEntry();
void ReportUnhandledException();
}  // namespace routine_detail

/// Shared cancellation state; copies of a token observe one source.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return _state && *_state; }
    bool CanBeCanceled() const { return static_cast<bool>(_state); }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<bool> s) : _state(std::move(s)) {}
    std::shared_ptr<bool> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<bool>(false)) {}
    CancellationToken Token() const { return CancellationToken(_state); }
    void Cancel() { *_state = true; }
    bool IsCancellationRequested() const { return *_state; }

private:
    std::shared_ptr<bool> _state;
};

template <typename T = void>
class Task;

namespace routine_detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;  // the awaiting parent, if any
    std::exception_ptr exception;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto c = h.promise().continuation;
            return c ? c : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

}  // namespace routine_detail

/// A lazily started coroutine. Own it, await it from another task, or hand it to
/// the scheduler (StartCoroutine / Scheduler::Run).
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = routine_detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (_h) _h.destroy();
    }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return _h && _h.done(); }

    // Awaiting a task runs it inside the awaiting routine and resumes with its result.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        _h.promise().continuation = parent;
        return _h;
    }
    T await_resume() {
        if (!_h) {
            if constexpr (!std::is_void_v<T>) return T{};
            else return;
        }
        if (_h.promise().exception) std::rethrow_exception(_h.promise().exception);
        if constexpr (!std::is_void_v<T>) return std::move(*_h.promise().value);
    }

    /// Hands the coroutine frame over (to the scheduler).
    Handle Release() { return std::exchange(_h, {}); }

private:
    Handle _h;
};

namespace routine_detail {
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace routine_detail

using Routine = Task<void>;

// ---- Waits ----

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Until };

struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> condition;  // Until: resume once it returns true
    bool untilValue = true;           // WaitWhile waits for false
    CancellationToken token;
};

namespace routine_detail {
void BeginWait(Entry* entry, std::coroutine_handle<> h, WaitSpec spec);
}

struct WaitAwaiter {
    WaitSpec spec;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        routine_detail::BeginWait(routine_detail::CurrentEntry(), h, std::move(spec));
    }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame, after the update phase.
inline WaitAwaiter NextFrame(CancellationToken t = {}) { return {{WaitKind::NextFrame, 0, {}, true, t}}; }
/// Game time (scaled; a time scale of 0 holds it).
inline WaitAwaiter WaitForSeconds(double s, CancellationToken t = {}) {
    return {{WaitKind::GameSeconds, s, {}, true, t}};
}
inline WaitAwaiter WaitForSecondsRealtime(double s, CancellationToken t = {}) {
    return {{WaitKind::RealSeconds, s, {}, true, t}};
}
inline WaitAwaiter WaitForEndOfFrame(CancellationToken t = {}) { return {{WaitKind::EndOfFrame, 0, {}, true, t}}; }
/// Resumes right after the next physics step.
inline WaitAwaiter WaitForFixedUpdate(CancellationToken t = {}) { return {{WaitKind::FixedStep, 0, {}, true, t}}; }
/// Checked once per frame after the update phase.
inline WaitAwaiter WaitUntil(std::function<bool()> c, CancellationToken t = {}) {
    return {{WaitKind::Until, 0, std::move(c), true, t}};
}
inline WaitAwaiter WaitWhile(std::function<bool()> c, CancellationToken t = {}) {
    return {{WaitKind::Until, 0, std::move(c), false, t}};
}
/// Task-library spelling of the same waits.
inline WaitAwaiter Delay(double seconds, CancellationToken t = {}) { return WaitForSeconds(seconds, t); }
inline WaitAwaiter Yield(CancellationToken t = {}) { return NextFrame(t); }

}  // namespace engine
