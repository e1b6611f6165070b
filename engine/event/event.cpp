#include "engine/event/event.hpp"

namespace engine::event_detail {
std::uint64_t NextListenerId() {
    // Never reset: ids stay unique for the whole process, across tests.
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace engine::event_detail
