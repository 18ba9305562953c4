#pragma once

#include <cstdint>

namespace pelko {

// Unhandled exceptions of the game's other threads (threads it started,
// timers, thread pool work, finalizers). Left to the runtime, one ends the
// process; here it is written to standard error at once, and the engine's
// next frame fails with it, so that "ERROR" shows it and the game pauses.
// The thread it ended stays parked for the rest of the run: the runtime
// can't carry on with it. Repeated failures are reported once, with how
// many more came like it.
namespace threadFailures {

// Threads parked at most; a thread that fails past them ends instead, its
// failure reported all the same.
inline constexpr uint64_t max_parked_threads = 32;

// Takes over the runtime's handling of unhandled exceptions; once per
// process, after the runtime has started.
void install();

// Failures of game threads so far, and the threads parked now.
uint64_t failureCount();
uint64_t parkedThreads();

// On the engine's thread, inside the frame's failure barrier: raises the
// oldest failure not raised yet, if any.
void raisePending();

}  // namespace threadFailures

}  // namespace pelko
