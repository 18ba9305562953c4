#pragma once

namespace pelko {

// Unhandled exceptions of the game's other threads (threads it started,
// timers, thread pool work, finalizers). Left to the runtime, one ends the
// process; here it is written to standard error at once, and the engine's
// next frame fails with it, so that "ERROR" shows it and the game pauses.
// The thread it ended stays parked for the rest of the run: the runtime
// can't carry on with it.
namespace threadFailures {

// Takes over the runtime's handling of unhandled exceptions; once per
// process, after the runtime has started.
void install();

// On the engine's thread, inside the frame's failure barrier: raises the
// oldest failure not raised yet, if any.
void raisePending();

}  // namespace threadFailures

}  // namespace pelko
