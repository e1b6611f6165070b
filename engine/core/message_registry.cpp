/*
 * Keeps one process-wide table from message name to handlers, at most one per component type; Add
 * fills it and Deliver runs it against a component.
 */
#include "engine/core/message_registry.hpp"

#include <map>
#include <vector>

#include "engine/base/log.hpp"

namespace engine {
namespace {
// Type-level configuration, filled at start-up; not per-run state.
struct Entry {
    std::type_index type;
    MessageRegistry::Handler handler;
};
// The table is built on first use, so a registration made during static initialisation finds it
// ready.
std::map<std::string, std::vector<Entry>, std::less<>>& Handlers() {
    static std::map<std::string, std::vector<Entry>, std::less<>> h;
    return h;
}
}  // namespace

void MessageRegistry::Add(std::string name, std::type_index type, Handler h) {
    auto& list = Handlers()[std::move(name)];
    for (auto& e : list) {
        if (e.type == type) {
            e.handler = std::move(h);
            return;
        }
    }
    list.push_back({type, std::move(h)});
}

bool MessageRegistry::Deliver(Component& c, std::string_view name, const std::any& arg) {
    auto it = Handlers().find(name);
    if (it == Handlers().end()) return false;
    bool any = false;
    // No early exit: a component whose class derives from two registered types gets both calls.
    for (auto& e : it->second)
        if (e.handler(c, arg)) any = true;
    return any;
}

void MessageRegistry::ReportBadArgument(const std::string& name) {
    LogError("Message '{}' was sent with an argument of the wrong type", name);
}

}  // namespace engine
