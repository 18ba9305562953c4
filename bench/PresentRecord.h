#pragma once

#include <cstdint>

namespace pelko::bench {

// What the present probe reports after each SDL_RenderPresent of pelko.
struct PresentRecord {
    uint64_t frame;               // 1 for the first present
    int64_t monotonic_nsec;       // CLOCK_MONOTONIC when the present returned
    int64_t process_cpu_nsec;     // CPU time of all of pelko's threads so far
    int64_t main_thread_cpu_nsec; // CPU time of the thread that presents
};

}  // namespace pelko::bench
