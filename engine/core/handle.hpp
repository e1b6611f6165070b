#pragma once
// Generation-checked references to engine objects. A handle resolves through
// the world that made its target and reads as none once the target is gone.
#include <cstdint>
#include <type_traits>

namespace engine {

class Object;

namespace handle_detail {
Object* Resolve(std::uint32_t world, std::uint32_t slot, std::uint32_t generation);
struct Key {
    std::uint32_t world = 0, slot = 0, generation = 0;
};
Key KeyOf(const Object* object);
}  // namespace handle_detail

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {  // NOLINT: implicit, like a pointer
        if (target) _key = handle_detail::KeyOf(target);
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    /// The target, or null once it has been destroyed (or for an empty handle).
    T* Get() const {
        if (_key.slot == 0) return nullptr;
        return static_cast<T*>(handle_detail::Resolve(_key.world, _key.slot, _key.generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    void Reset() { _key = {}; }

    /// Same target (two empty handles, or two handles of one destroyed target, are equal).
    bool operator==(const Handle& o) const {
        return _key.world == o._key.world && _key.slot == o._key.slot && _key.generation == o._key.generation;
    }
    bool operator==(std::nullptr_t) const { return IsNone(); }

private:
    handle_detail::Key _key;
};

}  // namespace engine
