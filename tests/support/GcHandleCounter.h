#pragma once

#include <cstdint>

// The managed runtime's live GC handles, counted through its profiler from
// the moment the counter is installed (so the count may go negative).
namespace pelko::test {

// Call once per process, after the runtime is up.
void installGcHandleCounter();
int64_t liveGcHandles();
// Only the handles that keep their objects alive. The runtime's own weak
// handles of a domain (such as its shared array pool's) go with the domain
// without a word to the profiler.
int64_t liveStrongGcHandles();

}  // namespace pelko::test
