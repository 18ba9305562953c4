#pragma once

namespace Mono {

// Cancels a thread abort requested on the calling thread (Thread.Abort), so
// that it can't end the thread's next managed call; nothing when none is
// requested.
void resetAbort();

}  // namespace Mono
