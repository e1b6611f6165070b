#pragma once
// The HTTP form-post service's latency output (the rest of the service comes
// with the post queue).

namespace game {

class PostUtils {
public:
    /// Duration in whole milliseconds of real time of the last completed form
    /// post, from sending to the response; 0 before the first. Reset between tests.
    static inline int LastPingMS = 0;

    /// Records a completed post that took `elapsedSeconds` of real time.
    static void RecordLatency(double elapsedSeconds);
};

}  // namespace game
