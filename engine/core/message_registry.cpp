#include "engine/core/message_registry.hpp"

#include <map>
#include <vector>

#include "engine/base/log.hpp"

namespace engine {
namespace {
// Type-level configuration, filled at start-up; not per-run state.
std::map<std::string, std::vector<MessageRegistry::Handler>, std::less<>>& Handlers() {
    static std::map<std::string, std::vector<MessageRegistry::Handler>, std::less<>> h;
    return h;
}
}  // namespace

void MessageRegistry::Add(std::string name, Handler h) { Handlers()[std::move(name)].push_back(std::move(h)); }

bool MessageRegistry::Deliver(Component& c, std::string_view name, const std::any& arg) {
    auto it = Handlers().find(name);
    if (it == Handlers().end()) return false;
    bool any = false;
    for (auto& h : it->second)
        if (h(c, arg)) any = true;
    return any;
}

void MessageRegistry::ReportBadArgument(const std::string& name) {
    LogError("Message '{}' was sent with an argument of the wrong type", name);
}

}  // namespace engine
