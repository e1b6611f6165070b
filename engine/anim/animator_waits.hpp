#pragma once
// Routine waits on an animator: `if (!co_await WaitForStateEnd(animator)) co_return;`
// They hold a handle, never the animator itself, and check once per frame
// after Update, so a state reached in a frame's animation pass is seen in the
// next frame.
#include <string>

#include "engine/routine/task.hpp"

namespace engine {

class Animator;

/// True once `stateName` is current on the layer (at once if it already is).
/// False when the animator is destroyed, or has no controller or no such
/// state (logged), so a routine never waits on something that cannot come.
Task<bool> WaitForState(Animator& animator, std::string stateName, int layer = 0);

/// True once the state current at the call has finished: a one-shot reached
/// its end (a state without a clip has length 0 and counts as finished at
/// once), or the animator moved to another state. A loop finishes only by
/// being left. False when the animator is destroyed, its controller changed,
/// or it has no controller or no such layer.
Task<bool> WaitForStateEnd(Animator& animator, int layer = 0);

}  // namespace engine
