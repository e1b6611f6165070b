#pragma once
// Multicast events with delegate semantics: listeners run in subscription
// order, duplicates are each called, Remove takes the last matching occurrence
// (absent: no-op), a raise runs over the listener list as it was when the raise
// began, and a listener whose owner's lifetime has ended is skipped.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

/// Anything whose death should silence its event listeners. Components are Lifetimes.
class Lifetime {
public:
    Lifetime() : _token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;
    std::weak_ptr<void> LifeToken() const { return _token; }

protected:
    /// Ends the lifetime early (before the destructor), e.g. when an object is destroyed.
    void EndLifetime() { _token.reset(); }

private:
    std::shared_ptr<char> _token;
};

/// Identifies one Add, for removal of lambdas.
struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

namespace event_detail {
std::uint64_t NextListenerId();

// A comparable key for (object, member function) listeners, so Remove(obj, &T::F) works.
struct MemberKey {
    const void* object = nullptr;
    const std::type_info* type = nullptr;
    unsigned char bytes[2 * sizeof(void*)] = {};
    std::size_t size = 0;
    bool operator==(const MemberKey& o) const {
        return object == o.object && type && o.type && *type == *o.type && size == o.size &&
               std::memcmp(bytes, o.bytes, size) == 0;
    }
};

template <typename M>
MemberKey MakeKey(const void* object, M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey::bytes));
    MemberKey k;
    k.object = object;
    k.type = &typeid(M);
    std::memcpy(k.bytes, &member, sizeof(M));
    k.size = sizeof(M);
    return k;
}
}  // namespace event_detail

template <typename... Args>
class Event;

/// Removes one listener when it goes out of scope or is reset: the way a
/// component listens for as long as it holds the subscription. It holds its
/// event weakly: once the event is gone (or moved elsewhere and cleared) it does
/// nothing, so it may outlive its event in any order.
class Subscription {
public:
    Subscription() = default;
    template <typename... Args>
    Subscription(Event<Args...>& ev, ListenerId id);
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : _remove(std::exchange(o._remove, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _remove = std::exchange(o._remove, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    /// Removes the listener now (when its event still lives); afterwards a no-op.
    void Reset() {
        if (_remove) std::exchange(_remove, nullptr)();
    }
    /// True while this holds a listener that Reset would remove.
    explicit operator bool() const { return _remove != nullptr; }

private:
    std::function<void()> _remove;
};

template <typename... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    /// Moves the listeners (and their subscriptions); the source is left empty and usable.
    Event(Event&& o) noexcept : _core(std::exchange(o._core, std::make_shared<Core>())) {}
    Event& operator=(Event&& o) noexcept {
        if (this != &o) _core = std::exchange(o._core, std::make_shared<Core>());
        return *this;
    }

    /// Adds a listener; `owner` (optional) silences it once that lifetime ends.
    ListenerId Add(Function fn, std::weak_ptr<void> owner = {}) {
        Entry e;
        e.id = ListenerId{event_detail::NextListenerId()};
        e.fn = std::move(fn);
        e.owner = std::move(owner);
        e.hasOwner = !e.owner.expired();
        Mutate([&](List& l) { l.push_back(std::move(e)); });
        return _core->list->back().id;
    }

    /// Adds obj->member; when T is a Lifetime (every component is), the listener
    /// goes silent once obj is destroyed. Remove(obj, member) removes it again.
    template <typename T, typename R, typename... P>
    ListenerId Add(T* obj, R (T::*member)(P...)) {
        std::weak_ptr<void> owner;
        if constexpr (std::is_base_of_v<Lifetime, T>) owner = obj->LifeToken();
        ListenerId id = Add([obj, member](Args... a) { (obj->*member)(a...); }, owner);
        Mutate([&](List& l) { l.back().key = event_detail::MakeKey(obj, member); });
        return id;
    }

    /// Removes one occurrence (the last added) of obj->member; absent: no-op.
    template <typename T, typename R, typename... P>
    void Remove(T* obj, R (T::*member)(P...)) {
        auto key = event_detail::MakeKey(obj, member);
        RemoveLast([&](const Entry& e) { return e.key == key; });
    }

    void Remove(ListenerId id) { _core->Remove(id); }

    /// Add, held by the returned subscription: the listener goes when it is reset or destroyed.
    [[nodiscard]] Subscription Subscribe(Function fn, std::weak_ptr<void> owner = {}) {
        return Subscription(*this, Add(std::move(fn), std::move(owner)));
    }
    template <typename T, typename R, typename... P>
    [[nodiscard]] Subscription Subscribe(T* obj, R (T::*member)(P...)) {
        return Subscription(*this, Add(obj, member));
    }

    void Clear() { _core->list = std::make_shared<List>(); }
    int Count() const { return static_cast<int>(_core->list->size()); }
    bool Empty() const { return _core->list->empty(); }

    /// Calls every listener present when the raise began (a listener may add or remove
    /// listeners, itself included; changes apply from the next raise).
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = _core->list;
        for (const Entry& e : *snapshot) {
            if (e.hasOwner && e.owner.expired()) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        ListenerId id;
        Function fn;
        std::weak_ptr<void> owner;
        bool hasOwner = false;
        event_detail::MemberKey key;
    };
    using List = std::vector<Entry>;

    // The listener list behind a handle that subscriptions hold weakly. It dies
    // with the event that owns it; a move hands it, listeners and all, to the new event.
    struct Core {
        std::shared_ptr<List> list = std::make_shared<List>();

        template <typename F>
        void Mutate(F&& f) {
            // Copy on write: a raise in progress keeps its own list.
            auto next = std::make_shared<List>(*list);
            f(*next);
            list = std::move(next);
        }
        template <typename Pred>
        void RemoveLast(Pred&& pred) {
            for (std::size_t i = list->size(); i-- > 0;) {
                if (pred((*list)[i])) {
                    Mutate([&](List& l) { l.erase(l.begin() + static_cast<std::ptrdiff_t>(i)); });
                    return;
                }
            }
        }
        void Remove(ListenerId id) {
            if (!id) return;
            RemoveLast([&](const Entry& e) { return e.id == id; });
        }
    };

    template <typename F>
    void Mutate(F&& f) {
        _core->Mutate(std::forward<F>(f));
    }
    template <typename Pred>
    void RemoveLast(Pred&& pred) {
        _core->RemoveLast(std::forward<Pred>(pred));
    }

    friend class Subscription;
    std::shared_ptr<Core> _core = std::make_shared<Core>();
};

template <typename... Args>
Subscription::Subscription(Event<Args...>& ev, ListenerId id) {
    if (!id) return;
    std::weak_ptr<typename Event<Args...>::Core> core = ev._core;
    _remove = [core, id] {
        if (auto live = core.lock()) live->Remove(id);
    };
}

}  // namespace engine
