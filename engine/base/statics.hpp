#pragma once
// Registry of every static that holds state, so each test (and each fresh
// engine) starts clean. A static registers its reset once, on first use.
#include <functional>

namespace engine {

class Statics {
public:
    /// Adds a reset; call once per static (e.g. from a function-local static initialiser).
    static void Register(std::function<void()> reset);
    /// Runs every registered reset, in registration order.
    static void ResetAll();
};

/// Helper for `static T value` holders: registers a reset to T{} on first access.
template <typename T>
class ResettableStatic {
public:
    ResettableStatic() {
        Statics::Register([this] { _value = T{}; });
    }
    T& operator*() { return _value; }
    T* operator->() { return &_value; }

private:
    T _value{};
};

}  // namespace engine
