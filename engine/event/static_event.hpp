#pragma once
// An event that lives as a static (a class's shared "something happened" hook)
// and loses its listeners at every statics reset, so no test inherits the last
// one's listeners. Keep it function-local, behind the accessor game code calls:
//
//     engine::Event<int>& Level::OnLevelUp() {
//         static engine::StaticEvent<int> ev;
//         return ev;
//     }
#include "engine/base/statics.hpp"
#include "engine/event/event.hpp"

namespace engine {

template <typename... Args>
class StaticEvent final : public Event<Args...> {
public:
    StaticEvent() {
        Statics::Register([this] { this->Clear(); });
    }
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;
};

}  // namespace engine
