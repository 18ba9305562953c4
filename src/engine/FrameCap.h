#pragma once

#include <cstdint>

namespace pelko {

// Milliseconds to sleep after a frame that took `spent_ns`, so that frames
// start at most `fps_max` times a second. The budget is whole nanoseconds
// and the sleep whole milliseconds, both truncated; an overrun is not carried
// into the next frame. A negative cap never sleeps and 0 means "no cap".
int64_t frameCapDelayMs(int32_t fps_max, int64_t spent_ns);

}  // namespace pelko
