#pragma once
// Interface events (a button's onClick, a slider's onValueChanged). Two kinds
// of listeners, kept apart:
// - persistent calls, wired in scene data: a target object or component, a
//   method name answered through MessageRegistry, and an optional constant
//   argument (or the event's own argument, "dynamic"). RemoveAllListeners
//   leaves them.
// - code listeners (AddListener): run in the order added; duplicates are each
//   called; RemoveListener takes one occurrence (the last added).
// Invoke runs every persistent call, then every code listener, each once, over
// the lists as they were when Invoke began.
//
// Scene data: "onClick": [ {"target": {"ref": 12}, "method": "OpenShop"},
//                          {"target": {"ref": 3}, "method": "SetActive", "bool": false},
//                          {"target": {"ref": 7}, "method": "SetVolume", "dynamic": true} ]
// Constant arguments: "int", "float", "string", "bool" or "object" ({"ref": id}, passed as GameObject*).
// A game object target answers "SetActive" itself; any other method goes to its components.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/object.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/field_codec.hpp"

namespace engine {

struct PersistentCall {
    enum class Argument { None, Dynamic, Int, Float, String, Bool, Object };
    Handle<Object> target;
    std::string method;
    Argument argument = Argument::None;
    int intArgument = 0;
    float floatArgument = 0.f;
    std::string stringArgument;
    bool boolArgument = false;
    Handle<Object> objectArgument;

    /// `dynamicArgument` is the event's first argument (empty for events without one).
    void Invoke(const std::any& dynamicArgument) const;
};

namespace ui_detail {
/// First is the event's declared argument type: a mutable reference (event data)
/// goes by pointer, anything else by value.
template <typename First, typename... Rest>
std::any FirstArgumentOf(First&& first, Rest&&...) {
    using D = std::remove_cvref_t<First>;
    if constexpr (std::is_lvalue_reference_v<First> && !std::is_const_v<std::remove_reference_t<First>>)
        return std::any(&first);
    else if constexpr (std::is_copy_constructible_v<D>)
        return std::any(D(first));
    else
        return {};
}
}  // namespace ui_detail

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;
    UiEvent(UiEvent&&) noexcept = default;
    UiEvent& operator=(UiEvent&&) noexcept = default;

    ListenerId AddListener(Listener fn) { return _code.Add(std::move(fn)); }
    /// obj->member; silent once obj (a component) is destroyed.
    template <typename T, typename R, typename... P>
    ListenerId AddListener(T* obj, R (T::*member)(P...)) {
        return _code.Add(obj, member);
    }
    void RemoveListener(ListenerId id) { _code.Remove(id); }
    /// Removes the last added occurrence of obj->member.
    template <typename T, typename R, typename... P>
    void RemoveListener(T* obj, R (T::*member)(P...)) {
        _code.Remove(obj, member);
    }
    /// Code listeners only; persistent calls stay.
    void RemoveAllListeners() { _code.Clear(); }

    /// Persistent calls first, then code listeners, each exactly once.
    void Invoke(Args... args) {
        if (!_persistent.empty()) {
            const std::vector<PersistentCall> calls = _persistent;
            std::any dynamic;
            if constexpr (sizeof...(Args) > 0)
                dynamic = ui_detail::FirstArgumentOf<Args...>(std::forward<Args>(args)...);
            for (const PersistentCall& c : calls) c.Invoke(dynamic);
        }
        _code.Raise(args...);
    }

    int ListenerCount() const { return _code.Count(); }
    int GetPersistentEventCount() const { return static_cast<int>(_persistent.size()); }
    const std::vector<PersistentCall>& PersistentCalls() const { return _persistent; }
    /// What scene data does; for tools and tests.
    void AddPersistentListener(PersistentCall call) { _persistent.push_back(std::move(call)); }
    void RemovePersistentListener(int index) {
        if (index >= 0 && index < GetPersistentEventCount()) _persistent.erase(_persistent.begin() + index);
    }
    std::vector<PersistentCall>& MutablePersistentCalls() { return _persistent; }

private:
    std::vector<PersistentCall> _persistent;
    Event<Args...> _code;
};

template <>
struct FieldCodec<PersistentCall> {
    static bool Read(PersistentCall& out, const Json& in, ReadContext& ctx);
    static Json Write(const PersistentCall& value, WriteContext& ctx);
};

/// A list of persistent calls (or {"persistentCalls": [...]}); code listeners are never data.
template <typename... Args>
struct FieldCodec<UiEvent<Args...>> {
    static bool Read(UiEvent<Args...>& out, const Json& in, ReadContext& ctx) {
        const Json* list = &in;
        if (in.is_object() && in.contains("persistentCalls")) list = &in["persistentCalls"];
        return FieldCodec<std::vector<PersistentCall>>::Read(out.MutablePersistentCalls(), *list, ctx);
    }
    static Json Write(const UiEvent<Args...>& value, WriteContext& ctx) {
        return FieldCodec<std::vector<PersistentCall>>::Write(value.PersistentCalls(), ctx);
    }
};

}  // namespace engine
