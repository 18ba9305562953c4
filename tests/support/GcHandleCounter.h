#pragma once

#include <cstdint>

// The managed runtime's live GC handles, counted through its profiler from
// the moment the counter is installed (so the count may go negative).
namespace pelko::test {

// Call once per process, after the runtime is up.
void installGcHandleCounter();
int64_t liveGcHandles();

}  // namespace pelko::test
