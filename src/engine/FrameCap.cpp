/*
 * Works out how long to sleep after a frame to keep to a cap.
 */
#include "engine/FrameCap.h"

namespace pelko {

int64_t frameCapDelayMs(int32_t fps_max, int64_t spent_ns) {
    // Returning here also keeps the division below from dividing by zero.
    if (fps_max == 0) return 0;
    const int64_t budget_ns = int64_t{1000000000} / fps_max;
    const int64_t remaining_ns = budget_ns - spent_ns;
    if (remaining_ns <= 0) return 0;
    return static_cast<int64_t>(static_cast<double>(remaining_ns) / 1000000.0);
}

}  // namespace pelko
