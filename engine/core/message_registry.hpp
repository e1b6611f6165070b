#pragma once
// Named handlers per component type, for messages sent by method name
// (SendMessage) and for animation events. Register once per type at start-up:
//   MessageRegistry::Register<CarSelector>("OnRepaired", &CarSelector::OnRepaired);
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/component.hpp"

namespace engine {

class MessageRegistry {
public:
    using Handler = std::function<bool(Component&, const std::any&)>;

    template <typename T>
    static void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), typeid(T), [method](Component& c, const std::any&) {
            auto* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            (t->*method)();
            return true;
        });
    }

    /// A one-argument handler; an argument of another type is a logged error.
    template <typename T, typename A>
    static void Register(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        std::string n = name;
        Add(std::move(name), typeid(T), [method, n](Component& c, const std::any& arg) {
            auto* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            if (const Arg* v = std::any_cast<Arg>(&arg)) {
                (t->*method)(*v);
            } else if (!arg.has_value()) {
                (t->*method)(Arg{});
            } else {
                ReportBadArgument(n);
            }
            return true;
        });
    }

    /// Runs every handler of that name that accepts the component; true if any did.
    static bool Deliver(Component& c, std::string_view name, const std::any& arg);

private:
    /// One handler per (name, type): registering again replaces it.
    static void Add(std::string name, std::type_index type, Handler h);
    static void ReportBadArgument(const std::string& name);
};

}  // namespace engine
